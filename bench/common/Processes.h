#pragma once
// A benchmark run again in processes of its own, one after another.
//
// A first opening happens once per process, so a cold figure is one sample,
// taken on a machine whose bursts (another guest on the host, a page-table
// trap to it) can add a few milliseconds to any single run, the limit's as
// much as the program's. Each process prints its own lines as they come;
// then, for every figure, its ratios over the processes: the median, which
// is the figure, and the lowest and highest, which show the bursts.
//
// `--processes N` sets how many (3 unless told; 1 measures in this process).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace processes {

// One figure's line of one process.
struct Line
{
    std::string name;
    double cold = 0, best = 0, limitCold = 0, limitBest = 0;
    double coldRatio = 0, bestRatio = 0;
    long peakMb = 0;
    bool hasLimit = false;
};

inline std::string trimmed(const std::string &s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

inline std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
        out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

inline std::vector<double> numbers(const std::string &s)
{
    std::vector<double> out;
    for (const std::string &w : split(s, ' ')) {
        char *end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (!w.empty() && end && *end == '\0')
            out.push_back(v);
    }
    return out;
}

// A figure's line as print() and printPlain() write it:
//   what | cold best | limit name, limit cold, limit best | ratio cold, best | peak (limit's peak)
inline bool parse(const std::string &text, Line &line)
{
    const std::vector<std::string> f = split(text, '|');
    if (f.size() != 5)
        return false;
    const std::vector<double> own = numbers(f[1]);
    if (own.size() != 2)
        return false;
    line.name = trimmed(f[0]);
    line.cold = own[0];
    line.best = own[1];
    line.peakMb = std::atol(trimmed(f[4]).c_str());
    const std::vector<double> limit = numbers(f[2]);
    const std::vector<double> ratio = numbers(f[3]);
    line.hasLimit = limit.size() >= 2 && ratio.size() == 2;
    if (line.hasLimit) {
        line.limitCold = limit[limit.size() - 2];
        line.limitBest = limit.back();
        line.coldRatio = ratio[0];
        line.bestRatio = ratio[1];
    }
    return !line.name.empty() && line.name != "figure (µs)";
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs this program once more with `args`, echoing and keeping its output.
// Returns its exit status (or 1 if it could not start).
inline int runOnce(const std::vector<std::string> &args, std::string &output)
{
    int out[2];
    if (pipe(out) != 0)
        return 1;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        output.append(buf, size_t(n));
        std::fwrite(buf, 1, size_t(n), stdout);
        std::fflush(stdout);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace processes

// Runs the benchmark in `--processes N` processes (3 unless told) and prints
// each figure's median and range over them. Returns the exit code when it
// did; -1 in the process that is to measure (N is 1, or it is one of them,
// or it was started to read a window's shape).
inline int inProcesses(int argc, char **argv, int fallback = 3)
{
    using namespace processes;
    int n = fallback;
    std::vector<std::string> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shape") == 0)
            return -1;
        if (std::strcmp(argv[i], "--processes") == 0 && i + 1 < argc) {
            n = std::atoi(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }
    if (n <= 1)
        return -1;
    args.push_back("--processes");
    args.push_back("1");

    std::vector<std::string> order;
    std::map<std::string, std::vector<Line>> lines;
    int failed = 0;
    for (int k = 1; k <= n; ++k) {
        std::printf("---- process %d of %d ----\n", k, n);
        std::string output;
        if (runOnce(args, output) != 0)
            ++failed;
        for (const std::string &text : split(output, '\n')) {
            Line line;
            if (!parse(text, line))
                continue;
            if (!lines.count(line.name))
                order.push_back(line.name);
            lines[line.name].push_back(line);
        }
    }

    std::printf("\n---- over %d processes: the median, (lowest-highest) ----\n", n);
    std::printf("%-46s | %11s %11s | %11s %11s | %-17s %-17s | %s\n", "figure (µs)", "cold", "best", "limit cold", "best",
                "ratio cold", "ratio best", "peak MB");
    for (const std::string &name : order) {
        const std::vector<Line> &v = lines[name];
        std::vector<double> cold, best, limitCold, limitBest, coldRatio, bestRatio;
        long peak = 0;
        for (const Line &l : v) {
            cold.push_back(l.cold);
            best.push_back(l.best);
            peak = std::max(peak, l.peakMb);
            if (l.hasLimit) {
                limitCold.push_back(l.limitCold);
                limitBest.push_back(l.limitBest);
                coldRatio.push_back(l.coldRatio);
                bestRatio.push_back(l.bestRatio);
            }
        }
        auto range = [](const std::vector<double> &r) {
            char text[32] = "";
            if (!r.empty())
                std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", median(r), *std::min_element(r.begin(), r.end()),
                              *std::max_element(r.begin(), r.end()));
            return std::string(text);
        };
        // The name is padded by its bytes, as the processes' own lines are.
        std::printf("%-46s | %11.0f %11.0f | %11.0f %11.0f | %-17s %-17s | %ld\n", name.c_str(), median(cold),
                    median(best), median(limitCold), median(limitBest), range(coldRatio).c_str(),
                    range(bestRatio).c_str(), peak);
    }
    if (failed)
        std::printf("%d of %d processes failed\n", failed, n);
    std::fflush(stdout);
    return failed ? 1 : 0;
}

} // namespace bench
