#pragma once
// Identifier-to-name tables: the pace-note identifiers, the modifier bits and the host's standard calls.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rbr::pacenotes {

class IdNameMap {
public:
    using Map = std::map<uint32_t, std::string>;

    virtual ~IdNameMap() = default;

    // Empties the table; the tables below fill their built-in entries again.
    virtual void reset();

    // The name of id (possibly empty). An unknown id gives "" with an empty fallback, otherwise the
    // translated fallback, a blank and id in decimal.
    std::string nameOf(uint32_t id, const std::string& fallback = std::string()) const;
    // The smallest identifier named exactly name; an empty name is never found.
    std::optional<uint32_t> findId(const std::string& name) const;
    // Non-empty names in ascending identifier order.
    std::vector<std::string> names() const;

    bool contains(uint32_t id) const { return map_.count(id) != 0; }
    size_t size() const { return map_.size(); }
    const Map& entries() const { return map_; }

    // Adds or renames an entry. Tables with reserved identifiers override it to refuse those.
    virtual bool setName(uint32_t id, const std::string& name);

protected:
    // Filling never overwrites: the first entry for an identifier wins.
    void insert(uint32_t id, const std::string& name) { map_.emplace(id, name); }

    Map map_;
};

// Calls and special notes; the legacy table plus names from the definition files.
class PaceNoteIds : public IdNameMap {
public:
    static PaceNoteIds& instance();
    void reset() override;
    void insertLegacy();
    // Only distance identifiers and identifiers up to 4000 outside the markers take new names.
    bool setName(uint32_t id, const std::string& name) override;
    static bool acceptsName(uint32_t id);

private:
    PaceNoteIds();
};

class PaceNoteModifiers : public IdNameMap {
public:
    static PaceNoteModifiers& instance();
    void reset() override;

private:
    PaceNoteModifiers();
};

// The host's own calls under 0x8000 + legacy identifier.
class PaceNoteStandardCalls : public IdNameMap {
public:
    static PaceNoteStandardCalls& instance();
    void reset() override;

private:
    PaceNoteStandardCalls();
};

}  // namespace rbr::pacenotes
