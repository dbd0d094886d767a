// A multicast event that ad networks may raise from any thread: the handler list is taken under
// its lock and the handlers run outside it, so a handler may subscribe, unsubscribe or raise other
// events without deadlock. Handlers are free-standing functions identified by the id Subscribe
// returns; their owners unsubscribe them before they go. The list is replaced, never changed, when
// handlers come and go, so raising an event shares the list instead of copying it: networks raise
// their reports while a level runs.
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
        auto handlers = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        handlers->emplace_back(id, std::make_shared<const Handler>(std::move(handler)));
        _handlers = std::move(handlers);
        return id;
    }

    void Unsubscribe(Id id) {
        std::lock_guard lock(_mutex);
        if (!_handlers) return;
        auto handlers = std::make_shared<List>(*_handlers);
        std::erase_if(*handlers, [id](const auto& entry) { return entry.first == id; });
        _handlers = std::move(handlers);
    }

    bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return _handlers && !_handlers->empty();
    }

    // Runs the handlers subscribed when the call starts, in subscription order.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        if (!handlers) return;
        for (const auto& entry : *handlers)
            if (*entry.second) (*entry.second)(args...);
    }

private:
    using List = std::vector<std::pair<Id, std::shared_ptr<const Handler>>>;

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _handlers;
    Id _nextId = 0;
};

}  // namespace NimbrelFoundation::Ads
