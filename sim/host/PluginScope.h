#pragma once
// A build no profile knows: while plug-in code runs, every page of host memory is inaccessible, so one read
// or write of it by the plug-in ends the run with a signal; between such calls the host runs as usual (its
// stage, drive, replay and window use that memory). Calls nest: only the outermost locks and unlocks.
namespace sim {

class PluginScope {
public:
    // `target` is the code about to run: the host's own functions (reached through a patch site the plug-in
    // left alone) run with their memory; null stands for the plug-in's module as it loads.
    explicit PluginScope(const void* target);
    ~PluginScope();
    PluginScope(const PluginScope&) = delete;
    PluginScope& operator=(const PluginScope&) = delete;

private:
    bool counted_ = false;
};

}  // namespace sim
