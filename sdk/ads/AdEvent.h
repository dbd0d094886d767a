// A multicast event that ad networks may raise from any thread: the handler list is copied under
// its lock and the handlers run outside it, so a handler may subscribe, unsubscribe or raise other
// events without deadlock. Handlers are free-standing functions identified by the id Subscribe
// returns; their owners unsubscribe them before they go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace NimbrelFoundation::Ads {

template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    Id Subscribe(Handler handler) {
        std::lock_guard lock(_mutex);
        const Id id = ++_nextId;
        _handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        return id;
    }

    void Unsubscribe(Id id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }

    bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return !_handlers.empty();
    }

    // Runs the handlers subscribed when the call starts, in subscription order.
    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers.reserve(_handlers.size());
            for (const auto& entry : _handlers) handlers.push_back(entry.second);
        }
        for (const auto& handler : handlers)
            if (*handler) (*handler)(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> _handlers;
    Id _nextId = 0;
};

}  // namespace NimbrelFoundation::Ads
