#pragma once
// Counts what the GL does between begin() and end(), where it offers the counters
// (GL_ARB_pipeline_statistics_query, or GL 4.6): vertices and fragments shaded, and the
// samples that passed the depth test. Reading them waits until the drawing is done, so a
// counted frame is slower than others: count apart from timing.
#include <cstdint>

namespace host::gl {

class WorkCounter {
public:
    struct Counts {
        // -1 where the GL gives no such counter.
        std::int64_t vertices = -1;   // vertex shader invocations
        std::int64_t fragments = -1;  // fragment shader invocations
        std::int64_t samples = -1;    // samples that passed the depth test
    };

    // Needs the GL context current.
    WorkCounter();
    ~WorkCounter();
    WorkCounter(const WorkCounter&) = delete;
    WorkCounter& operator=(const WorkCounter&) = delete;

    void begin();
    Counts end();

private:
    bool statistics_ = false;
    unsigned queries_[3] = {};
};

}  // namespace host::gl
