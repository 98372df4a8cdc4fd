#pragma once
// Everything the crowd keeps of an agent that a later frame may read, as bits:
// tests that walk a scene two ways compare these frame by frame.
#include <bit>
#include <cstdint>
#include <vector>

#include <DetourCrowd.h>

namespace testing_support {

inline void Record(const dtCrowdAgent& ag, std::vector<std::uint32_t>& out) {
    auto floats = [&](const float* v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::bit_cast<std::uint32_t>(v[i]));
    };
    out.push_back(static_cast<std::uint32_t>(ag.state));
    out.push_back(static_cast<std::uint32_t>(ag.targetState));
    out.push_back(ag.partial ? 1u : 0u);
    floats(ag.npos, 3);
    floats(ag.vel, 3);
    floats(ag.dvel, 3);
    floats(ag.nvel, 3);
    floats(ag.disp, 3);
    floats(&ag.desiredSpeed, 1);
    floats(&ag.topologyOptTime, 1);
    floats(&ag.targetReplanTime, 1);
    floats(ag.targetPos, 3);
    out.push_back(ag.targetRef);
    floats(ag.corridor.getPos(), 3);
    floats(ag.corridor.getTarget(), 3);
    out.push_back(static_cast<std::uint32_t>(ag.corridor.getPathCount()));
    for (int i = 0; i < ag.corridor.getPathCount(); ++i) out.push_back(ag.corridor.getPath()[i]);
    out.push_back(static_cast<std::uint32_t>(ag.ncorners));
    floats(ag.cornerVerts, 3 * ag.ncorners);
    for (int i = 0; i < ag.ncorners; ++i) out.push_back(ag.cornerFlags[i] | (ag.cornerPolys[i] << 8));
    floats(ag.boundary.getCenter(), 3);
    out.push_back(static_cast<std::uint32_t>(ag.boundary.getSegmentCount()));
    for (int i = 0; i < ag.boundary.getSegmentCount(); ++i) floats(ag.boundary.getSegment(i), 6);
}

}  // namespace testing_support
