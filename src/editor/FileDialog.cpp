#include "editor/FileDialog.h"

namespace rbr::pacenotes {

FileDialogChannel& FileDialogChannel::instance() {
    static FileDialogChannel channel;
    return channel;
}

bool FileDialogChannel::open(const FileDialogRequest& request) {
    if (!dialog_) return false;
    dialog_->show(request);
    return true;
}

void FileDialogChannel::deliver(const FileDialogResult& result) {
    // A subscriber may open the next request from its handler.
    const std::vector<Subscriber> subscribers = subscribers_;
    for (const Subscriber& subscriber : subscribers) subscriber(result);
}

}  // namespace rbr::pacenotes
