// Calendar-day comparison of two moments as they are (both local times in this system).
#pragma once

#include "platform/services/DateTime.h"

class DateUtil {
public:
    DateUtil() = delete;

    // Same year, month and day; the time of day and the kinds are ignored.
    static bool isSameDay(engine::DateTime date1, engine::DateTime date2) {
        return date1.Date() == date2.Date();
    }
};
