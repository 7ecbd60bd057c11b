#pragma once
// The one pattern formatter of date-time values, shared by every view, the
// model's messages and the text exchange code.
//
// Pattern language (case-insensitive letters):
//   d dd ddd dddd     day, two-digit day, short and long day name
//   ddddd dddddd      the locale's short and long date format
//   m mm mmm mmmm     month, two-digit month, short and long month name
//                     (m/mm right after an hour token means minutes)
//   yy yyyy           two- and four-digit year
//   h hh n nn s ss    hour, minute, second (one or two digits)
//   z zzz             millisecond (one or three digits)
//   t tt c            the locale's short time, long time, short date + long time
//   am/pm a/p ampm    12-hour clock with its marker
//   / :               the locale's date and time separators
//   "..." '...'       literal text
// Any other character is copied unchanged.

#include "core/datetime.h"

#include <QLocale>
#include <QString>

class TKyrVexDateTimeFormat
{
public:
    static QString Format(const QString& APattern, TDateTime AValue,
                          const QLocale& ALocale = QLocale::system());
    static QString ShortDate(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    static QString ShortTime(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    static QString LongTime(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    // "dd/mm/yyyy hh:nn" whatever the locale, for messages and logs; empty for no date.
    static QString Fixed(TDateTime AValue);
    // The same text written at AOut, which has room for FixedLength characters; returns its end.
    static constexpr int FixedLength = 24;
    static QChar* Fixed(TDateTime AValue, QChar* AOut);
    static QChar DateSeparator(const QLocale& ALocale);
    static QChar TimeSeparator(const QLocale& ALocale);
};
