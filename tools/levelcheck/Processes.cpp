/*
 * Forks copies of this process to do work and carries their results back as bytes over pipes.
 * RunInChild does one job in one child and reads until the pipe closes, while RunWorkers feeds
 * several children from a shared queue pipe and uses poll to collect answers that arrive
 * interleaved. Both rely on end of file, so a write end left open in the wrong process would keep
 * a reader waiting forever. Exit statuses become readable text through DescribeStatus.
 */
#include "tools/levelcheck/Processes.h"

#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace levelcheck {

namespace {

// One write may take only part of the data, so the loop goes on where the last one stopped: if 4
// of 10 bytes were taken, the next call offers the other 6. A size of 0 succeeds without writing.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string ReadToEnd(int fd) {
    std::string out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// A run that has not ended after this much wall time is stuck (a level runs for seconds): it is
// ended and reported, so one stuck run never stalls the whole check.
constexpr unsigned RUN_WALL_SECONDS = 300;

std::string DescribeStatus(int status) {
    // Tested before the general signal case, which would match this status too and hide that the
    // time limit ended the run.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "was stuck for " + std::to_string(RUN_WALL_SECONDS) + " s and was ended";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A child ends here: without running destructors or exit handlers that belong to the parent's
// copy of the process (open stores, sound devices, buffered output).
[[noreturn]] void EndChild(int code) {
    _exit(code);
}

std::function<void()>& BeforeFork() {
    // Empty until SetBeforeFork fills it, and empty again after a nullptr; calling an empty
    // std::function throws, so callers test it first.
    static std::function<void()> settle;
    return settle;
}

}  // namespace

void SetBeforeFork(std::function<void()> settle) {
    BeforeFork() = std::move(settle);
}

ChildOutcome RunInChild(const std::function<std::string()>& work) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0) {
        outcome.failure = std::string("no pipe: ") + std::strerror(errno);
        return outcome;
    }
    if (BeforeFork()) BeforeFork()();
    // Text still buffered here would be copied into the child and come out twice, because the
    // child flushes its own buffers before it ends.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        outcome.failure = std::string("cannot fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        close(fds[0]);
        // Set after the fork, so only the child is timed; SIGALRM's default action ends it.
        alarm(RUN_WALL_SECONDS);
        std::string output;
        try {
            output = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "levelcheck: run failed: %s\n", e.what());
            EndChild(3);
        }
        std::fflush(nullptr);
        EndChild(WriteAll(fds[1], output.data(), output.size()) ? 0 : 4);
    }
    // The parent's copy of the write end has to go first, or ReadToEnd would never see end of
    // file.
    close(fds[1]);
    // Read before waiting: a child whose output is larger than the pipe holds blocks in write
    // until someone reads, so waiting for it first would hang both.
    outcome.output = ReadToEnd(fds[0]);
    close(fds[0]);
    const int status = WaitFor(pid);
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!outcome.ok) outcome.failure = DescribeStatus(status);
    return outcome;
}

void RunWorkers(int workers, const std::vector<int>& items, const std::function<void()>& setUp,
                const std::function<std::string(int)>& work,
                const std::function<void(int, const std::string&)>& onResult) {
    if (items.empty()) return;
    // No more workers than items, and at least one: 8 workers for 3 items become 3, and 0 becomes
    // 1.
    workers = std::max(1, std::min<int>(workers, static_cast<int>(items.size())));
    // The queue is one pipe holding every item: a worker takes the next one with one 4-byte read,
    // which the kernel hands out whole, so a fast worker simply takes more.
    int queue[2];
    if (pipe(queue) != 0) {
        std::perror("levelcheck: queue pipe");
        return;
    }
    for (int item : items) {
        const int32_t value = item;
        WriteAll(queue[1], &value, sizeof value);
    }
    // Closed before the first fork, so no worker inherits a write end and a read on the drained
    // queue returns 0, which ends the worker's loop.
    close(queue[1]);

    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<Worker> pool;
    std::fflush(nullptr);
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        // When a pipe or a fork fails, the workers already started share the whole queue between
        // them.
        if (pipe(fds) != 0) break;
        if (BeforeFork()) BeforeFork()();
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : pool) close(other.fd);
            setUp();
            int32_t item = 0;
            for (;;) {
                const ssize_t n = read(queue[0], &item, sizeof item);
                if (n < 0 && errno == EINTR) continue;
                if (n != static_cast<ssize_t>(sizeof item)) break;
                const std::string result = work(item);
                // Each result travels as its item number and byte length, then the bytes, so the
                // parent can tell where one ends and the next begins.
                const uint32_t header[2] = {static_cast<uint32_t>(item),
                                            static_cast<uint32_t>(result.size())};
                if (!WriteAll(fds[1], header, sizeof header) ||
                    !WriteAll(fds[1], result.data(), result.size()))
                    EndChild(4);
            }
            std::fflush(nullptr);
            EndChild(0);
        }
        close(fds[1]);
        pool.push_back({pid, fds[0], {}});
    }
    close(queue[0]);

    size_t open = pool.size();
    std::vector<pollfd> polls;
    while (open > 0) {
        polls.clear();
        for (const Worker& w : pool)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("levelcheck: poll");
            break;
        }
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* w = nullptr;
            for (Worker& candidate : pool)
                if (candidate.fd == p.fd) w = &candidate;
            char chunk[16384];
            const ssize_t n = read(p.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w->buffer.append(chunk, static_cast<size_t>(n));
                // A chunk can hold several results or only part of one. A 5-byte result takes 13
                // bytes with its header: with 10 buffered the loop stops and keeps them for the
                // next read, with 13 it delivers the result and removes it.
                for (;;) {
                    uint32_t header[2];
                    if (w->buffer.size() < sizeof header) break;
                    std::memcpy(header, w->buffer.data(), sizeof header);
                    if (w->buffer.size() < sizeof header + header[1]) break;
                    onResult(static_cast<int>(header[0]), w->buffer.substr(sizeof header, header[1]));
                    w->buffer.erase(0, sizeof header + header[1]);
                }
                continue;
            }
            // End of file or a read error: the worker is done, so it is reaped here, and the -1
            // keeps it out of the next poll.
            close(w->fd);
            w->fd = -1;
            --open;
            const int status = WaitFor(w->pid);
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                std::fprintf(stderr, "levelcheck: a worker %s\n", DescribeStatus(status).c_str());
        }
    }
}

int AvailableCores() {
    cpu_set_t set;
    // The affinity mask counts just the cores this process is allowed, which can be fewer than the
    // machine has. The fallback may report 0 when the number is unknown, hence the minimum of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace levelcheck
