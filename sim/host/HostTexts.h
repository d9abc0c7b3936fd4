#pragma once
// The host's text table: English wide texts by key (car parts, damage severities, service headers).

namespace sim {

// Null for a key the host has no text for.
const wchar_t* hostText(const char* key);

}  // namespace sim
