#pragma once
#include <stdexcept>
#include <string>

namespace rbr {

// The system's error: the reporting function's qualified name and a message. Raised by the file
// classes and the directory listing; never thrown into the host.
class Exception : public std::runtime_error {
public:
    Exception(std::string origin, const std::string& message)
        : std::runtime_error(message), origin_(std::move(origin)) {}
    const std::string& origin() const { return origin_; }
    std::string message() const { return what(); }

private:
    std::string origin_;
};

}  // namespace rbr
