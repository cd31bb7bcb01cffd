#!/usr/bin/python3
"""The comparison net in Brian 2 (cpp_standalone).

    brian2_net.py [steps] [threads]

threads 0 (the default) builds without OpenMP; N > 0 runs the step on N OpenMP threads.
NG_PEER_BRIAN_DIR keeps the generated project in that folder, so that a second run with the
same net and threads rebuilds nothing.

100,000 neurons with 10 outgoing synapses each to random targets. A sum moves toward 0 by
0.05 per 0.02 s step; a neuron fires when its sum is strictly above 1, transfers 0.06 s later
(delayed delivery clamped to -4 ... 4 on arrival) and rests until 0.1 s after the firing;
nothing resets the sum. The rest ends after that frame's threshold test (the neurogarden
routine resumes after the physics step), so the next firing can come 6 steps (0.12 s) after
the last one: the refractory period is 120 ms. Neuron i is kicked by +1.2 at step t when (7i + 729t) mod 1000 < 40.
Every synapse keeps a pulse state of two integers updated every step, standing for the pulse
display. Prints one JSON line: steps, seconds of the step loop, steps per second, firings.
"""
import json
import os
import sys
import tempfile

import numpy as np
from brian2 import (NeuronGroup, Synapses, SpikeMonitor, defaultclock, device, ms, prefs, run,
                    second, set_device)


def main():
    steps = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    threads = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    n = int(os.environ.get("NG_PEER_NEURONS", "100000"))
    k = 10
    workdir = os.environ.get("NG_PEER_BRIAN_DIR") or tempfile.mkdtemp(prefix="ng_brian2_")
    set_device("cpp_standalone", directory=workdir, build_on_run=True)
    prefs.devices.cpp_standalone.openmp_threads = threads
    prefs.logging.file_log = False
    defaultclock.dt = 20 * ms

    g = NeuronGroup(n, "v : 1", threshold="v > 1", refractory=120 * ms, method="exact", name="neurons")
    # Kick, then damping, once per step; the sum keeps damping while refractory.
    g.run_regularly(
        "v = clip(v + 1.2 * int(((7 * i + 729 * int(t / dt + 0.5)) % 1000) < 40), -4, 4)",
        dt=defaultclock.dt, when="before_thresholds", order=0, name="kick")
    g.run_regularly("v = sign(v) * clip(abs(v) - 0.05, 0, 1e9)", dt=defaultclock.dt, when="after_thresholds",
                    order=0, name="damp")

    rng = np.random.default_rng(12345)
    pre = np.repeat(np.arange(n), k)
    post = rng.integers(0, n, size=n * k)
    s = Synapses(g, g, model="w : 1\nbs : integer\nbe : integer",
                 on_pre="v_post = clip(v_post + w, -4, 4)\nbs = 0", delay=60 * ms, name="synapses")
    s.connect(i=pre, j=post)
    s.w = rng.uniform(-0.3, 0.5, size=n * k)
    s.bs = 222
    s.be = 222
    # The pulse state: source end pales by one per step up to 222, target end follows it.
    s.run_regularly("bs = bs + int(bs < 222)\nbe = be + int(be < bs) - int(be > bs)", dt=defaultclock.dt,
                    name="pulse")
    mon = SpikeMonitor(g, record=False, name="spikes")

    run(steps * defaultclock.dt)
    loop = float(device._last_run_time)
    print(json.dumps({"steps": steps, "threads": threads, "seconds": loop,
                      "steps_per_s": steps / loop if loop > 0 else 0.0, "firings": int(mon.num_spikes)}))


if __name__ == "__main__":
    main()
