/*
 * Connects the editor's file requests to whichever FileDialog is set, and hands each result to all
 * subscribers. There is one channel per process. Subscriptions are numbered from 1 upward, so 0
 * can stand for none.
 */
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
    const auto subscribers = subscribers_;
    for (const auto& [subscription, subscriber] : subscribers) subscriber(result);
}

int FileDialogChannel::subscribe(Subscriber subscriber) {
    // The pre-increment makes the first number 1, which is why callers can keep 0 to mean not
    // subscribed.
    subscribers_.emplace_back(++lastSubscription_, std::move(subscriber));
    return lastSubscription_;
}

void FileDialogChannel::unsubscribe(int subscription) {
    for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
        if (it->first != subscription) continue;
        subscribers_.erase(it);
        return;
    }
}

}  // namespace rbr::pacenotes
