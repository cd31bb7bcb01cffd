/*
 * Wraps three GL queries, one per entry of kTargets, in a begin/end pair around drawing. The
 * constructor decides once whether the two shader counters can be used, and begin() and end() both
 * start their loops from that flag, so they open and close the same queries.
 */
#include "host/gl/work_counter.h"

#include <cstring>

#include "host/gl/gl_api.h"

namespace host::gl {

namespace {

bool hasExtension(const char* name) {
    int n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (int i = 0; i < n; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<unsigned>(i)));
            e && std::strcmp(e, name) == 0)
            return true;
    return false;
}

constexpr unsigned kTargets[3] = {GL_VERTEX_SHADER_INVOCATIONS, GL_FRAGMENT_SHADER_INVOCATIONS, GL_SAMPLES_PASSED};

}  // namespace

WorkCounter::WorkCounter() {
    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // GL 4.6 gives 4 * 10 + 6 = 46 and passes alone; 4.5 gives 45 and needs the extension.
    statistics_ = major * 10 + minor >= 46 || hasExtension("GL_ARB_pipeline_statistics_query");
    glGenQueries(3, queries_);
}

WorkCounter::~WorkCounter() { glDeleteQueries(3, queries_); }

void WorkCounter::begin() {
    for (int i = statistics_ ? 0 : 2; i < 3; ++i) glBeginQuery(kTargets[i], queries_[i]);
}

WorkCounter::Counts WorkCounter::end() {
    Counts c;
    std::int64_t* out[3] = {&c.vertices, &c.fragments, &c.samples};
    // Starting at 2 leaves vertices and fragments at -1.
    const int first = statistics_ ? 0 : 2;
    for (int i = first; i < 3; ++i) glEndQuery(kTargets[i]);
    for (int i = first; i < 3; ++i) {
        GLint64 v = 0;
        glGetQueryObjecti64v(queries_[i], GL_QUERY_RESULT, &v);
        *out[i] = v;
    }
    return c;
}

}  // namespace host::gl
