"""Facts of the Chinese calendar for the table generator.

Two independent sources:
- Debian's `lunar` program, which carries the published calendar for the
  solar dates 1900-01-31 to 2049-12-31;
- an astronomical computation with python3-ephem (new moons and the Sun's
  apparent longitude in China's time zone, UTC+8), used where `lunar` does
  not reach and as a cross-check where both do.

A lunar month is a tuple (start: datetime.date, lunar_year, month, leap, length).
"""
import datetime as dt
import re
import subprocess

import ephem

CHINA_TZ_HOURS = 8
LUNAR_LAST_SOLAR = dt.date(2049, 12, 31)
_LUNAR_RE = re.compile(r"^Lunar : (\d+)\.(\d+)(Leap)?\.(\d+)\.", re.M)


def lunar_program(day):
    """(lunar_year, month, leap, day) of a solar date according to `lunar`."""
    out = subprocess.run(["lunar", str(day.year), str(day.month), str(day.day)],
                         capture_output=True, text=True, check=True).stdout
    m = _LUNAR_RE.search(out)
    if not m:
        raise RuntimeError("lunar gave no date for %s" % day)
    return int(m.group(1)), int(m.group(2)), m.group(3) is not None, int(m.group(4))


def months_from_lunar_program():
    """Every complete lunar month that `lunar` knows, walked month by month."""
    months = []
    start = dt.date(1900, 1, 31)
    info = lunar_program(start)
    assert info == (1900, 1, False, 1), info
    while True:
        probe = start + dt.timedelta(days=29)
        if probe > LUNAR_LAST_SOLAR:
            break
        y, m, leap, d = lunar_program(probe)
        if d == 1:
            length = 29
        else:
            assert d == 30, (start, probe, d)
            length = 30
            probe = start + dt.timedelta(days=30)
            if probe > LUNAR_LAST_SOLAR:
                break
            y, m, leap, d = lunar_program(probe)
            assert d == 1, (start, probe)
        months.append((start, info[0], info[1], info[2], length))
        start, info = probe, (y, m, leap, d)
    return months


# --- astronomy -----------------------------------------------------------

def sun_longitude(when):
    """Apparent geocentric ecliptic longitude of the Sun, degrees, of date."""
    sun = ephem.Sun()
    sun.compute(when)
    eq = ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=when)
    return float(ephem.Ecliptic(eq, epoch=when).lon) * 180.0 / ephem.pi


def _china_date(when):
    """Calendar date in China's time zone of an ephem date (UTC)."""
    t = ephem.Date(when + CHINA_TZ_HOURS * ephem.hour).tuple()
    return dt.date(t[0], t[1], t[2])


def solar_term_moment(year, number):
    """UTC moment (ephem date) of solar term 1..24 of a Gregorian year.

    Term 1 (xiaohan) lies at 285 degrees in early January; each further term
    adds 15 degrees."""
    target = (285.0 + 15.0 * (number - 1)) % 360.0
    # Terms fall on roughly fixed days: start from a guess and bracket.
    guess = ephem.Date(dt.datetime(year, 1, 6)) + (number - 1) * 365.2422 / 24.0

    def diff(t):
        return (sun_longitude(t) - target + 180.0) % 360.0 - 180.0

    lo, hi = guess - 5.0, guess + 5.0
    assert diff(lo) < 0 < diff(hi), (year, number)
    for _ in range(60):
        mid = (lo + hi) / 2.0
        if diff(mid) < 0:
            lo = mid
        else:
            hi = mid
    return ephem.Date((lo + hi) / 2.0)


def solar_term_date(year, number):
    return _china_date(solar_term_moment(year, number))


def months_from_astronomy(first_year, last_year):
    """Lunar months of the lunar years first_year..last_year by the rule in
    force since 1645: the month holding the winter solstice is the 11th; a
    span of 13 months from one 11th month to the next has a leap month, the
    first one that holds no principal term."""
    # New moons as China dates, from well before the first year.
    moons = []
    t = ephem.Date(dt.datetime(first_year - 2, 10, 1))
    end = ephem.Date(dt.datetime(last_year + 2, 6, 1))
    while t < end:
        t = ephem.next_new_moon(t)
        moons.append(_china_date(t))
        t = ephem.Date(t + 1)

    def month_index_holding(day):
        for i in range(len(moons) - 1):
            if moons[i] <= day < moons[i + 1]:
                return i
        raise ValueError(day)

    # Principal terms: the even-numbered ones (dahan, yushui, ..., dongzhi).
    principal = set()
    for y in range(first_year - 2, last_year + 3):
        for n in range(2, 25, 2):
            principal.add(solar_term_date(y, n))

    def has_principal(i):
        return any(moons[i] <= d < moons[i + 1] for d in principal)

    numbered = {}
    for y in range(first_year - 1, last_year + 2):
        # The 11th months that open and close the span ending in year y.
        a = month_index_holding(solar_term_date(y - 1, 24))
        b = month_index_holding(solar_term_date(y, 24))
        leap_index = None
        if b - a == 13:
            leap_index = next(i for i in range(a + 1, b) if not has_principal(i))
        number = 11
        numbered[a] = (11, False)
        for i in range(a + 1, b + 1):
            if i == leap_index:
                numbered[i] = (number, True)
            else:
                number = number % 12 + 1
                numbered[i] = (number, False)
        assert number == 11

    # A lunar year begins with each month 1 that is not a leap month.
    months = []
    year = None
    for i in sorted(numbered):
        number, leap = numbered[i]
        if number == 1 and not leap:
            year = moons[i].year
        if year is not None and first_year <= year <= last_year:
            months.append((moons[i], year, number, leap, (moons[i + 1] - moons[i]).days))
    return months
