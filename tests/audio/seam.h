// Test helper: level measures and the loop seam check shared by the sound tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audio_test {

inline double Db(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

inline double RmsDb(const std::vector<float>& x, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
    return Db(std::sqrt(sum / double(count)));
}

// Whether the end of x leads into its start as smoothly as the signal moves around the seam: the step across
// the seam stays within four times the RMS step over the 10 ms on either side, and the change of slope within
// eight times its RMS (the slope change is dominated by lossy-coding noise, which is a little larger at a
// stream's edges; a cut at a wrong point shows many times that). Returns the measured step and bound through
// the out parameters for messages.
inline bool SeamIsSmooth(const std::vector<float>& x, double& step, double& stepBound, double& bend,
                         double& bendBound) {
    const std::size_t n = x.size();
    const std::size_t side = 441;
    // The joined signal around the seam: the last frames, then the first ones.
    std::vector<double> joined;
    for (std::size_t i = n - side; i < n; ++i) joined.push_back(x[i]);
    for (std::size_t i = 0; i < side; ++i) joined.push_back(x[i]);
    const std::size_t seam = side;  // joined[seam - 1] is the last frame, joined[seam] the first
    double steps = 0.0;
    double bends = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < joined.size(); ++i) {
        if (i == seam - 1 || i == seam) continue;
        const double d = joined[i + 1] - joined[i];
        const double c = joined[i + 1] - 2.0 * joined[i] + joined[i - 1];
        steps += d * d;
        bends += c * c;
        ++count;
    }
    stepBound = 4.0 * std::sqrt(steps / double(count)) + 1e-4;
    bendBound = 8.0 * std::sqrt(bends / double(count)) + 1e-4;
    step = std::fabs(joined[seam] - joined[seam - 1]);
    bend = std::max(std::fabs(joined[seam] - 2.0 * joined[seam - 1] + joined[seam - 2]),
                    std::fabs(joined[seam + 1] - 2.0 * joined[seam] + joined[seam - 1]));
    return step <= stepBound && bend <= bendBound;
}

}  // namespace audio_test
