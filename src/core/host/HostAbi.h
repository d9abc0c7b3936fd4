#pragma once
// The boundary between the host game (an MSVC program) and the plug-in. Every object that crosses it
// carries an explicit table of function slots; on 32-bit Windows each slot uses thiscall (object in
// ECX, callee pops), which is what the host's compiler generates for virtual calls. No C++ vtables
// cross the boundary.
#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define RBR_THISCALL __thiscall
#define RBR_CDECL __cdecl
#define RBR_STDCALL __stdcall
#define RBR_FASTCALL __fastcall
#define RBR_EXPORT extern "C" __declspec(dllexport)
#elif defined(_WIN32)
#define RBR_THISCALL
#define RBR_CDECL
#define RBR_STDCALL
#define RBR_FASTCALL
#define RBR_EXPORT extern "C" __declspec(dllexport)
#else
#define RBR_THISCALL
#define RBR_CDECL
#define RBR_STDCALL
#define RBR_FASTCALL
#define RBR_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace rbr::abi {

// ---- The plug-in object the host keeps (nine slots, in the host's order) ----
struct PluginObject;
struct PluginSlots {
    // MSVC scalar deleting destructor: bit 0 of flags asks for the memory to be freed.
    void*(RBR_THISCALL* destroy)(PluginObject* self, uint32_t flags);
    const char*(RBR_THISCALL* name)(PluginObject* self);
    void(RBR_THISCALL* drawFrontEndPage)(PluginObject* self);
    void(RBR_THISCALL* notify3)(PluginObject* self);
    void(RBR_THISCALL* notify4)(PluginObject* self, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    void(RBR_THISCALL* notify5)(PluginObject* self, uint32_t);
    void(RBR_THISCALL* notify6)(PluginObject* self, uint32_t, uint32_t, uint32_t);
    void(RBR_THISCALL* notify7)(PluginObject* self, uint32_t, uint32_t, uint32_t, uint32_t);
    void(RBR_THISCALL* notify8)(PluginObject* self, uint32_t, uint32_t, uint32_t);
};
struct PluginObject {
    const PluginSlots* slots;
};

// ---- The game interface object handed to RBR_CreatePlugin ----
struct HostGame;
using HostSlot = void*;  // slots the plug-in never calls
struct HostGameSlots {
    HostSlot slot0;
    HostSlot slot1;
    void(RBR_THISCALL* writeText)(HostGame* self, float x, float y, const char* text);        // 2
    HostSlot slot3;
    void(RBR_THISCALL* drawBox)(HostGame* self, float x, float y, float w, float h);         // 4
    void(RBR_THISCALL* beginPage)(HostGame* self, float a, float b, float c, float d);       // 5
    HostSlot slot6;
    HostSlot slot7;
    HostSlot slot8;
    HostSlot slot9;
    void(RBR_THISCALL* selectFont)(HostGame* self, int font);                                // 10
    void(RBR_THISCALL* selectMenuColor)(HostGame* self, int color);                          // 11
    void(RBR_THISCALL* setColor)(HostGame* self, float r, float g, float b, float a);        // 12
};
struct HostGame {
    const HostGameSlots* slots;
};

using CreatePluginFn = PluginObject* (*)(HostGame* game);
inline constexpr const char* kCreatePluginExport = "RBR_CreatePlugin";

// ---- Event hub listener nodes ----
struct HostListener;
struct HostListenerSlots {
    // MSVC scalar deleting destructor, as the plug-in object's slot 0: bit 0 of flags asks for the
    // memory to be freed.
    void*(RBR_THISCALL* destroy)(HostListener* self, uint32_t flags);
    void(RBR_THISCALL* invoke)(HostListener* self, void* argument);
};
// Link fields are the host's; the node initialiser, the list insertions and the unlink are host
// functions (see HostProfile.h), so the plug-in never touches next/prev itself.
struct HostListener {
    const HostListenerSlots* slots;
    HostListener* next;
    HostListener* prev;
    struct HostListenerList* list;
    int32_t mode;  // 0 = every mode; otherwise called only in game mode 1 or 8
    void* owner;   // plug-in side
};
struct HostListenerList {
    HostListener* head;
    HostListener* tail;
};

// ---- The host's per-frame drawing call ----
// A call inside the host's frame drawing, made on a host object; the plug-in redirects the call site
// to its frame function, which must hand the same object on to the previous target.
struct HostFrameObject;
using FrameDrawFn = void(RBR_THISCALL*)(HostFrameObject* self);

// ---- The host's clocks, as its import slots hold them (QueryPerformanceCounter, GetTickCount) ----
using CounterFn = int32_t(RBR_STDCALL*)(int64_t* out);
using TickCountFn = uint32_t(RBR_STDCALL*)();

}  // namespace rbr::abi
