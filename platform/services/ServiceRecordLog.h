// The record keeping the service stand-ins share: each record is stamped, appended to its JSON-lines
// file and kept among the latest ones in memory, all under one lock so file and memory agree on
// the order.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/JsonLinesFile.h"
#include "platform/services/ServiceClock.h"

namespace engine {

template <typename R>
class ServiceRecordLog {
public:
    ServiceRecordLog(std::string fileName, std::size_t capacity)
        : _file(std::move(fileName)), _capacity(capacity) {}

    template <typename ToLine>
    void Add(R record, ToLine toLine) {
        std::lock_guard lock(_mutex);
        record.timeMilliseconds = ServiceClock::NowMilliseconds();
        _file.Append(toLine(record));
        if (_recent.size() == _capacity) _recent.pop_front();
        _recent.push_back(std::move(record));
    }

    std::vector<R> Recent() const {
        std::lock_guard lock(_mutex);
        return {_recent.begin(), _recent.end()};
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _recent.clear();
    }

private:
    JsonLinesFile _file;
    std::size_t _capacity;
    mutable std::mutex _mutex;
    std::deque<R> _recent;
};

}  // namespace engine
