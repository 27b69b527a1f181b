/*
 * Turns values into the text patchtool prints: a UTC timestamp from Unix seconds, C strings
 * widened to UTF-16, ASCII upper case, and the first line of an updater message in quotes.
 */
#include "tools/patchtool/text_format.h"

namespace {

// Right only for 0 to 99; every caller passes a month, day, hour, minute or second.
std::u16string twoDigits(int value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10),
                          static_cast<char16_t>(u'0' + value % 10)};
}

}  // namespace

std::u16string utcTimeText(std::int64_t seconds) {
    // Days to a civil date (proleptic Gregorian), after Howard Hinnant's
    // days_from_civil inverse.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so seconds -1 gives days 0 and rest -1; this moves it to
    // days -1 and rest 86399, which reads as 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // The computed year starts in March, so January and February belong to the next year. Seconds
    // 0 give era 4, dayOfEra 135080, yearOfEra 369 and dayOfYear 306, hence month 1, day 1 and
    // year 369 + 1600 + 1.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const int secondOfDay = static_cast<int>(rest);
    return decimal(year) + u"-" + twoDigits(month) + u"-" + twoDigits(day) + u" " +
           twoDigits(secondOfDay / 3600) + u":" + twoDigits(secondOfDay / 60 % 60) + u":" +
           twoDigits(secondOfDay % 60) + u" UTC";
}

std::u16string ascii(const char* text) {
    std::u16string wide;
    // Bytes above 0x7F become the code point of the same value.
    for (; *text != '\0'; ++text) wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

std::u16string asciiUpper(std::u16string text) {
    for (char16_t& ch : text) {
        if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
    }
    return text;
}

std::u16string quotedFirstLine(std::u16string_view message) {
    // Without a line break, find gives npos and the whole message is quoted.
    return u"\"" + std::u16string(message.substr(0, message.find(u'\n'))) + u"\"";
}
