#!/usr/bin/python3
"""Generates shell/calendar/LunarTables.h, the calendar tables of the program.

Run once with Debian's `lunar` and `python3-ephem` installed:
    /usr/bin/python3 tools/calendar/gen_lunar_tables.py
The build does not need either: the output is committed.

Sources (see lunar_facts.py): the months of the published calendar as the
`lunar` program gives them up to its last date (1900-01-31 .. 2049-12-31),
then months computed from new moons and principal terms in China's time zone;
solar terms are computed for every year.  The script decodes what it writes
with the same rules the program uses and checks every day against the months
it was built from, then checks rows known from printed calendars.
"""
import datetime as dt
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lunar_facts as facts  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "shell", "calendar", "LunarTables.h")

YEAR_TABLE_FIRST, YEAR_TABLE_LAST = 1921, 2050      # lunar years
ENGINE_FIRST, ENGINE_LAST = 1901, 2050               # Gregorian years


def merged_months():
    published = facts.months_from_lunar_program()
    computed = facts.months_from_astronomy(1900, 2052)
    last_published = published[-1][0]
    by_start = {m[0]: m for m in computed}
    # Where both reach, report where astronomy in UTC+8 departs from the
    # published months (new moons within minutes of midnight, and the
    # Beijing local time used before 1929); the published months win.
    departures = [m for m in published if by_start.get(m[0]) != m]
    months = list(published) + [m for m in computed if m[0] > last_published]
    # The join must be seamless.
    for a, b in zip(months, months[1:]):
        assert a[0] + dt.timedelta(days=a[4]) == b[0], (a, b)
    return months, departures, last_published


def day_table(months):
    """solar date -> (lunar year, month, leap, day)"""
    days = {}
    for start, year, number, leap, length in months:
        for d in range(length):
            days[start + dt.timedelta(days=d)] = (year, number, leap, d + 1)
    return days


# --- SolarToLunar's year table ---------------------------------------------

def year_entries(months):
    entries = []
    for year in range(YEAR_TABLE_FIRST, YEAR_TABLE_LAST + 1):
        ms = [m for m in months if m[1] == year]
        assert len(ms) in (12, 13), (year, len(ms))
        bits = 0
        for m in ms:
            bits = (bits << 1) | (1 if m[4] == 30 else 0)
        leap = [m[2] for m in ms if m[3]]
        assert len(leap) == (len(ms) - 12)
        entry = bits | ((leap[0] if leap else 0) << 16)
        assert (entry >= 0xFFF) == (len(ms) == 13), (year, hex(entry))
        entries.append(entry)
    return entries


def decode_year_table(entries):
    """The program's walk: solar date -> lunar date, or None outside."""
    first = dt.date(1921, 2, 8)
    result = {}
    day = first
    for i, entry in enumerate(entries):
        count = 13 if entry >= 0xFFF else 12
        leap = entry >> 16
        for p in range(1, count + 1):
            length = 30 if (entry >> (count - p)) & 1 else 29
            if count == 13 and p == leap + 1:
                number, is_leap = leap, True
            elif count == 13 and p > leap + 1:
                number, is_leap = p - 1, False
            else:
                number, is_leap = p, False
            for d in range(1, length + 1):
                result[day] = (YEAR_TABLE_FIRST + i, number, is_leap, d)
                day += dt.timedelta(days=1)
    return result


# --- the engine's tables -----------------------------------------------------

def engine_entries(months, days):
    entries = []
    for year in range(ENGINE_FIRST, ENGINE_LAST + 1):
        jan1 = dt.date(year, 1, 1)
        idx = next(i for i, m in enumerate(months) if m[0] <= jan1 < m[0] + dt.timedelta(days=m[4]))
        sixteen = months[idx:idx + 16]
        assert len(sixteen) == 16
        first = sixteen[0]
        assert first[2] in (11, 12), (year, first)
        lunar_day = days[jan1][3]
        byte0 = (0x80 if first[2] == 12 else 0) | lunar_day
        # Months that begin after the table's last day are never reached;
        # they are written as 29-day months, as the printed table has them.
        table_end = dt.date(ENGINE_LAST, 12, 31)
        lengths = 0
        for m in sixteen:
            lengths = (lengths << 1) | (1 if m[4] == 30 and m[0] <= table_end else 0)
        # A leap month among months 2..16 is named by byte 3; a leap month in
        # progress on 1 January is found from 31 December of the year before.
        leaps = [m[2] for m in sixteen[1:] if m[3] and m[0] <= table_end]
        assert len(leaps) <= 1, (year, leaps)
        byte3 = leaps[0] if leaps else 0
        entries.append((byte0, lengths >> 8, lengths & 0xFF, byte3))
    return entries


def engine_code(entries, day):
    """LunarDateCode as the program computes it."""
    if not ENGINE_FIRST <= day.year <= ENGINE_LAST:
        return 0
    b0, b1, b2, b3 = entries[day.year - ENGINE_FIRST]
    lengths_bits = (b1 << 8) | b2
    lengths = [30 if (lengths_bits >> (15 - k)) & 1 else 29 for k in range(16)]
    numbers = [12 if b0 & 0x80 else 11]
    leap_prev = False
    for k in range(1, 16):
        prev = abs(numbers[-1])
        if prev == b3 and not leap_prev:
            numbers.append(-prev)
            leap_prev = True
        else:
            numbers.append(prev % 12 + 1)
            leap_prev = False
    d0 = b0 & 0x7F
    i = (day - dt.date(day.year, 1, 1)).days
    if i <= lengths[0] - d0:
        number = numbers[0]
        if day.year > ENGINE_FIRST and engine_code(entries, dt.date(day.year - 1, 12, 31)) < 0:
            number = -number
        code_day = d0 + i
    else:
        end = lengths[0] - d0       # last i of the month before
        k = 1
        while i > end + lengths[k]:
            end += lengths[k]
            k += 1
        number = numbers[k]
        code_day = i - end
    code = abs(number) * 100 + code_day
    return -code if number < 0 else code


def term_entries():
    rows = []
    for year in range(ENGINE_FIRST, ENGINE_LAST + 1):
        row = []
        for month in range(1, 13):
            first = facts.solar_term_date(year, 2 * month - 1)
            second = facts.solar_term_date(year, 2 * month)
            assert first.month == month and first.day < 15, (year, month, first)
            assert second.month == month and second.day >= 15, (year, month, second)
            h, l = 15 - first.day, second.day - 15
            assert 0 <= h <= 15 and 0 <= l <= 15
            row.append((h << 4) | l)
        rows.append(row)
    return rows


KNOWN_YEAR_ENTRIES = {1921: 0xA4B, 1922: 0x5164B, 1923: 0x6A5, 2019: 0xA93, 2020: 0x40E95}
KNOWN_ENGINE_ROWS = {1901: (0x0B, 0x52, 0xBA, 0x00), 2020: (0x87, 0xBA, 0x55, 0x04),
                     2021: (0x12, 0x5A, 0xAA, 0x00), 2033: (0x81, 0xA5, 0x75, 0x0B),
                     2050: (0x88, 0x2A, 0xD8, 0x03)}
KNOWN_TERM_ROWS = {
    1901: [0x96, 0xB4, 0x96, 0xA6, 0x97, 0x97, 0x78, 0x79, 0x79, 0x69, 0x78, 0x77],
    2020: [0x95, 0xB4, 0xA5, 0xB4, 0xA5, 0xA6, 0x97, 0x87, 0x87, 0x78, 0x87, 0x86],
}


def main():
    months, departures, last_published = merged_months()
    days = day_table(months)

    years = year_entries(months)
    decoded = decode_year_table(years)
    for day, value in decoded.items():
        assert days[day] == value, (day, value, days[day])
    first_day, last_day = min(decoded), max(decoded)

    engine = engine_entries(months, days)
    terms = term_entries()
    day = dt.date(ENGINE_FIRST, 1, 1)
    while day.year <= ENGINE_LAST:
        y, m, leap, d = days[day]
        expected = (m * 100 + d) * (-1 if leap else 1)
        assert engine_code(engine, day) == expected, (day, engine_code(engine, day), expected)
        day += dt.timedelta(days=1)

    mismatches = []
    for y, v in KNOWN_YEAR_ENTRIES.items():
        if years[y - YEAR_TABLE_FIRST] != v:
            mismatches.append(("year", y, hex(years[y - YEAR_TABLE_FIRST]), hex(v)))
    for y, v in KNOWN_ENGINE_ROWS.items():
        if engine[y - ENGINE_FIRST] != v:
            mismatches.append(("engine", y, engine[y - ENGINE_FIRST], v))
    for y, v in KNOWN_TERM_ROWS.items():
        if terms[y - ENGINE_FIRST] != v:
            mismatches.append(("terms", y, terms[y - ENGINE_FIRST], v))
    if mismatches:
        for m in mismatches:
            print("MISMATCH", m)
        sys.exit(1)

    out = []
    out.append("// Generated by tools/calendar/gen_lunar_tables.py from the published Chinese")
    out.append("// calendar (months up to %s) and from computed new moons and solar terms" % last_published)
    out.append("// in China's time zone (UTC+8). Do not edit by hand; run the script again.")
    out.append("#pragma once")
    out.append("#include <cstdint>")
    out.append("")
    out.append("namespace LunarTables {")
    out.append("")
    out.append("// One entry per lunar year from %d: month lengths in the low bits (first" % YEAR_TABLE_FIRST)
    out.append("// month highest, 1 = 30 days), the month followed by a leap month from bit 16.")
    out.append("inline constexpr int kYearTableFirst = %d;" % YEAR_TABLE_FIRST)
    out.append("inline constexpr std::uint32_t kYearTable[] = {")
    for i in range(0, len(years), 8):
        chunk = years[i:i + 8]
        out.append("    " + ", ".join("0x%05X" % v for v in chunk) +
                   ",  // %d" % (YEAR_TABLE_FIRST + i))
    out.append("};")
    out.append("")
    out.append("// One entry per Gregorian year from %d: byte 0 bit 7 = 1 January lies in the" % ENGINE_FIRST)
    out.append("// 12th month (else the 11th), bits 0-6 its lunar day; bytes 1-2 the lengths of")
    out.append("// 16 months from that one (bit 15 first, 1 = 30 days); byte 3 the month that")
    out.append("// a leap month follows among them, 0 for none.")
    out.append("inline constexpr int kEngineFirstYear = %d;" % ENGINE_FIRST)
    out.append("inline constexpr int kEngineLastYear = %d;" % ENGINE_LAST)
    out.append("inline constexpr std::uint8_t kLunarYears[][4] = {")
    for i, row in enumerate(engine):
        out.append("    {0x%02X, 0x%02X, 0x%02X, 0x%02X},  // %d" % (row + (ENGINE_FIRST + i,)))
    out.append("};")
    out.append("")
    out.append("// One byte per Gregorian month from January %d: the first solar term of the" % ENGINE_FIRST)
    out.append("// month falls on day 15 - (high nibble), the second on day 15 + (low nibble).")
    out.append("inline constexpr std::uint8_t kSolarTerms[][12] = {")
    for i, row in enumerate(terms):
        out.append("    {" + ", ".join("0x%02X" % v for v in row) + "},  // %d" % (ENGINE_FIRST + i))
    out.append("};")
    out.append("")
    out.append("static_assert(sizeof(kLunarYears) / sizeof(kLunarYears[0]) == kEngineLastYear - kEngineFirstYear + 1);")
    out.append("static_assert(sizeof(kSolarTerms) / sizeof(kSolarTerms[0]) == kEngineLastYear - kEngineFirstYear + 1);")
    out.append("")
    out.append("} // namespace LunarTables")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")

    print("wrote", OUT)
    print("year table: lunar %d..%d, solar %s .. %s (%d days)" % (
        YEAR_TABLE_FIRST, YEAR_TABLE_LAST, first_day, last_day, len(decoded)))
    print("published months where UTC+8 astronomy differs (published kept):")
    for m in departures:
        print("   ", m[0], "lunar %d-%s%d, %d days" % (m[1], "leap " if m[3] else "", m[2], m[4]))


if __name__ == "__main__":
    main()
