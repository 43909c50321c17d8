#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

// Mean seconds per iteration of the benchmarks already run in this process,
// by a name the benchmark chose ("floor 2048x1024"). Google Benchmark runs a
// benchmark several times while it settles the iteration count; the last run
// is the one it reports, and the last one recorded here.
inline std::map<std::string, double>& peerTimes() {
    static std::map<std::string, double> times;
    return times;
}

// Times every iteration of `body` with a steady clock, hands each time to the
// benchmark (register it with UseManualTime) and records the mean under `key`.
// `cleanUp` runs after each timed body, outside the time. Returns the mean in
// seconds.
template <typename Body, typename CleanUp>
double timeIterations(benchmark::State& state, const std::string& key, Body&& body,
                      CleanUp&& cleanUp) {
    using Clock = std::chrono::steady_clock;
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        body();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
        cleanUp();
    }
    const double mean =
        state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
    peerTimes()[key] = mean;
    return mean;
}

template <typename Body>
double timeIterations(benchmark::State& state, const std::string& key, Body&& body) {
    return timeIterations(state, key, std::forward<Body>(body), [] {});
}

// Mean recorded under `key`, or 0 when that benchmark has not run (filtered out).
inline double peerTime(const std::string& key) {
    auto found = peerTimes().find(key);
    return found == peerTimes().end() ? 0.0 : found->second;
}

// `seconds` over the peer's mean, or 0 when the peer has not run.
inline double ratioTo(double seconds, const std::string& peerKey) {
    const double peer = peerTime(peerKey);
    return peer > 0.0 ? seconds / peer : 0.0;
}
