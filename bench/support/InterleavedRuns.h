#pragma once
// For benchmarks that compare two sides: unless the command line says how many repetitions,
// five, run in shuffled turns, so that a change in the machine's load falls on both sides.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

inline void InitializeInterleaved(int argc, char** argv) {
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(interleave);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}
