#pragma once
// The host's image and code image in memory of this program's own, as far apart as in the host's
// executable, found by the plug-in's code through the platform layer's module stand-in: any module
// name gives the base that puts them at kHostImageOffset and kHostCodeOffset. One at a time.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/host/HostImage.h"
#include "platform/Module.h"

namespace testsupport {

class HostStandIn {
    static constexpr uintptr_t kSpan = rbr::abi::kHostImageOffset - rbr::abi::kHostCodeOffset;
    static_assert(rbr::abi::kHostImageOffset > rbr::abi::kHostCodeOffset && sizeof(rbr::abi::HostCode) <= kSpan,
                  "the code image lies below the host image");

public:
    HostStandIn()
        : block_(static_cast<char*>(std::calloc(1, kSpan + sizeof(rbr::abi::HostImage)))),
          code(*new (block_) rbr::abi::HostCode{}),
          image(*new (block_ + kSpan) rbr::abi::HostImage{}) {
        active() = this;
        rbr::platform::setModuleStandIn([](const char* name) -> rbr::platform::ModuleHandle {
            return name && active() ? active()->base() : nullptr;
        });
    }
    ~HostStandIn() {
        rbr::platform::setModuleStandIn(nullptr);
        active() = nullptr;
        std::free(block_);
    }
    HostStandIn(const HostStandIn&) = delete;
    HostStandIn& operator=(const HostStandIn&) = delete;

    // Where the host's executable would be loaded.
    void* base() const { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block_) - rbr::abi::kHostCodeOffset); }

private:
    static HostStandIn*& active() {
        static HostStandIn* current = nullptr;
        return current;
    }
    char* block_;

public:
    rbr::abi::HostCode& code;
    rbr::abi::HostImage& image;
};

}  // namespace testsupport
