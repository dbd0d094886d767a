// Stand-in for push messaging: a registration token for the device and messages from senders. Both
// reach their handlers on the service thread, as pushed messages arrive on a thread of their own.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class MessagingService {
public:
    struct Message {
        std::string from;
        std::map<std::string, std::string> data;
    };
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;

    MessagingService() = delete;

    // Any thread. A token handler is given the device's registration token soon after it
    // subscribes while the device is online.
    static void SubscribeTokenReceived(TokenHandler handler);
    static void SubscribeMessageReceived(MessageHandler handler);
    // Any thread: a message arrives; every message handler sees it on the service thread.
    static void Deliver(Message message);

    static void ResetForTests();
};

}  // namespace engine
