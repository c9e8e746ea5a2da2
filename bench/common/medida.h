// Timing shared by the screen benchmarks: a clock in milliseconds, the median
// of a series, and the lines that put the screen's act beside its floor.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kolvar::bench {

using Clock = std::chrono::steady_clock;

inline double msDesde(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The act's and the floor's median and minimum, aligned, and the ratio of the
// medians against the target of 1.5.
inline void imprimirMedianas(const char* ato, const std::vector<double>& tela, const std::vector<double>& cru)
{
    const char* piso = "raw client, prepared statements:";
    const int largura = int(std::max(std::strlen(ato), std::strlen(piso)));
    const double mt = mediana(tela), mc = mediana(cru);
    std::printf("  %-*s median %.2f ms, min %.2f ms\n", largura, ato, mt, *std::min_element(tela.begin(), tela.end()));
    std::printf("  %-*s median %.2f ms, min %.2f ms\n", largura, piso, mc, *std::min_element(cru.begin(), cru.end()));
    std::printf("  ratio %.2f (target at most 1.5)\n", mt / mc);
}

}  // namespace kolvar::bench
