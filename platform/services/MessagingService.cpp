// Handlers are called outside the lock, so a handler may subscribe or deliver in turn.
#include "platform/services/MessagingService.h"

#include <mutex>
#include <random>
#include <vector>

#include "platform/net/Reachability.h"
#include "platform/services/ServiceThread.h"

namespace engine {

namespace {

// Never destroyed: messages may still arrive while the process exits.
std::mutex& s_mutex = *new std::mutex;
// Guarded by s_mutex. Handlers are only ever added here, so the same handler subscribed twice is
// called twice per message.
std::vector<MessagingService::MessageHandler>& s_messageHandlers =
    *new std::vector<MessagingService::MessageHandler>;

// The token is made once, on the first call, and is the same for the rest of the process; a new
// run draws a new one. It has 40 hex digits.
const std::string& DeviceToken() {
    static const std::string token = [] {
        std::random_device random;
        std::string text;
        static constexpr char HEX[] = "0123456789abcdef";
        for (int i = 0; i < 40; ++i) text.push_back(HEX[random() % 16]);
        return text;
    }();
    return token;
}

}  // namespace

void MessagingService::SubscribeTokenReceived(TokenHandler handler) {
    // Offline, the handler is dropped rather than kept, so it has to subscribe again to get a
    // token later.
    if (Reachability::Current() == NetworkReachability::NotReachable) return;
    ServiceThread::Post([handler = std::move(handler)] { handler(DeviceToken()); });
}

void MessagingService::SubscribeMessageReceived(MessageHandler handler) {
    std::lock_guard lock(s_mutex);
    s_messageHandlers.push_back(std::move(handler));
}

void MessagingService::Deliver(Message message) {
    ServiceThread::Post([message = std::move(message)] {
        // The copy is taken when the posted work runs, so a handler added during this delivery
        // first sees the next message.
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(s_mutex);
            handlers = s_messageHandlers;
        }
        for (const MessageHandler& handler : handlers) handler(message);
    });
}

void MessagingService::ResetForTests() {
    std::lock_guard lock(s_mutex);
    s_messageHandlers.clear();
}

}  // namespace engine
