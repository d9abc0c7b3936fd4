#pragma once
// The choice of a file for the editor's imports and exports. The window that lets the user choose
// comes with the GUI; the pace-note manager only asks for a choice and acts on the result, both through
// the channel below, so anything (the GUI's dialog, a test, the simulator's player) can answer.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rbr::pacenotes {

struct FileDialogRequest {
    int type = 0;                                  // the caller's tag, copied into the result
    std::string filter = "All files (*.*)|*.*|";   // description and pattern, each followed by '|'
    std::string defaultPattern = "*.*";
    std::string fileName;
    std::string title;
    bool load = true;
    bool prompt = true;
    std::string promptText;
};

struct FileDialogResult {
    enum Status : uint8_t { Accepted = 0, Cancelled = 1, Closed = 2 };
    int type = 0;
    std::string fullPath;
    std::string drive;
    std::string folder;
    std::string relativeFolder;
    std::string fileName;
    uint8_t status = Closed;
    bool fileExists = false;
    bool load = true;
};

// What shows the request to the user.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual void show(const FileDialogRequest& request) = 0;
};

class FileDialogChannel {
public:
    using Subscriber = std::function<void(const FileDialogResult&)>;

    static FileDialogChannel& instance();

    // The dialog that shows requests; null: none (requests are dropped).
    void setDialog(FileDialog* dialog) { dialog_ = dialog; }
    FileDialog* dialog() const { return dialog_; }

    // Hands the request to the dialog; false without one.
    bool open(const FileDialogRequest& request);
    // The dialog closed: every subscriber gets the result, in subscription order.
    void deliver(const FileDialogResult& result);
    // Returns the subscription's number (never 0) for unsubscribe.
    int subscribe(Subscriber subscriber);
    // A subscriber that goes away takes its subscription with it; an unknown number is ignored.
    void unsubscribe(int subscription);

private:
    FileDialog* dialog_ = nullptr;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int lastSubscription_ = 0;
};

}  // namespace rbr::pacenotes
