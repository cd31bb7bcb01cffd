#pragma once
// Net documents large enough to spread over many parts of the physics step (ten thousand
// neurons and more), written as text for `neurogarden run`: neurons of every type, synapses
// of every type, areas whose associative neurons learn and grow, scripts, and the comparison
// net of bench/peer. Neurons that meet lie far apart in load order, so their deliveries cross
// from one part of the net to another.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace threadnets {

// A repeatable generator (the same nets on every run).
struct Draw {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 1000000u) / 1e6f; }
};

// The spike tables of layer.xml: a rise and fall to 5, and its mirror.
inline std::string spikes() {
    static const float curve[16] = {0.98f, 1.91f, 2.78f, 3.54f, 4.16f, 4.62f, 4.9f, 5, 4.9f, 4.62f, 4.16f, 3.54f, 2.78f, 1.91f, 0.98f, 0};
    std::ostringstream o;
    for (int i = 0; i < 16; ++i) o << " P" << i << "=\"" << curve[i] << "\" N" << i << "=\"" << -curve[i] << "\"";
    return o.str();
}

struct Synapse {
    int target, type;
    float force;
};

struct Neuron {
    int index;
    float x, y, z;
    int type;
    int area = -2;
    std::string settings;  // optional attributes, as text (` thresholdTop="0.5"`...)
    std::vector<Synapse> synapses;
};

struct Net {
    std::vector<std::string> areas;  // <Area .../> elements with their Spaik
    std::vector<Neuron> neurons;
    std::vector<std::string> scripts;  // <Script .../> elements
    std::vector<std::string> stimuli;  // --stimulate INDEX@SECONDS values

    void addBox(const char* name, float x, float y, float z, float size) {
        std::ostringstream o;
        o << "<Area index=\"" << areas.size() << "\" Name=\"" << name << "\" Ball=\"-\" x=\"" << x << "\" y=\"" << y
          << "\" z=\"" << z << "\" S=\"" << size << "\" H=\"" << size << "\" L=\"" << size
          << "\" R=\"0\" ColorR=\"0.2\" ColorG=\"0.6\" ColorB=\"1\"><Spaik" << spikes() << " /></Area>";
        areas.push_back(o.str());
    }

    std::string text() const {
        std::ostringstream o;
        o << "<NetSave>\n<AreaGlobal" << spikes() << " />\n";
        for (const std::string& a : areas) o << a << "\n";
        for (const Neuron& n : neurons) {
            o << "<N index=\"" << n.index << "\" x=\"" << n.x << "\" y=\"" << n.y << "\" z=\"" << n.z << "\" type=\""
              << n.type << "\"" << n.settings << " IndexArea=\"" << n.area << "\">";
            for (const Synapse& s : n.synapses)
                o << "<S target=\"" << s.target << "\" type=\"" << s.type << "\" force=\"" << s.force << "\" />";
            o << "</N>\n";
        }
        o << "<Scripts>";
        for (const std::string& s : scripts) o << s;
        o << "</Scripts>\n<Entry /><EntryBlock /><output />\n</NetSave>\n";
        return o.str();
    }
};

// Neuron k of `count` placed on a grid 4 units apart, 40 to a row and 40 rows to a layer.
inline void place(Neuron& n, int k, float z0 = 0) {
    n.x = static_cast<float>(k % 40) * 4;
    n.y = static_cast<float>((k / 40) % 40) * 4;
    n.z = z0 + static_cast<float>(k / 1600) * 4;
}

// Rings of each neuron type, interleaved in load order (a ring's next member is `rings`
// neurons further on, the last feeds the first): one stimulus each keeps a wave going round.
inline Net rings(int rings = 96, int length = 100) {
    Net net;
    for (int k = 0; k < length; ++k)
        for (int c = 0; c < rings; ++c) {
            Neuron n;
            n.index = k * rings + c + 1;
            place(n, n.index - 1);
            n.type = c % 4;
            n.settings = " AnswerTime=\"0.06\" TimeRepose=\"0.02\"";
            const int next = (k + 1) % length * rings + c + 1;
            n.synapses.push_back({next, 0, 2});
            net.neurons.push_back(n);
        }
    for (int c = 0; c < rings; ++c) net.stimuli.push_back(std::to_string(c + 1) + "@" + std::to_string(0.02 * (c % 25)));
    return net;
}

// `count` neurons on the grid, each set up by `make` with its draws, and `stimuli` of them
// stimulated at random steps among the first `steps`.
template <class Make>
Net randomNet(int count, std::uint64_t seed, int stimuli, std::uint32_t steps, Make make) {
    Net net;
    Draw d{seed};
    for (int i = 1; i <= count; ++i) {
        Neuron n;
        n.index = i;
        place(n, i - 1);
        make(n, d);
        net.neurons.push_back(n);
    }
    for (int k = 0; k < stimuli; ++k)
        net.stimuli.push_back(std::to_string(d.below(static_cast<std::uint32_t>(count)) + 1) + "@" +
                              std::to_string(0.02 * d.below(steps)));
    return net;
}

// Every neuron type with synapses of every type (and one that delivers nothing) to targets
// anywhere; sums are clamped low, so the order in which deliveries reach a target shows.
inline Net everySynapseType(int count = 9000) {
    return randomNet(count, 11, 300, 150, [count](Neuron& n, Draw& d) {
        n.type = static_cast<int>(d.below(4));
        n.settings = " MaxAdder=\"1.5\" DampferAdder=\"0.1\" AnswerTime=\"0.04\" TimeRepose=\"0.04\"";
        if (n.type > 0) n.settings += " thresholdDown=\"-1.2\" timeIgnore=\"0.3\" DempferBonusThreshold=\"0.05\"";
        static const int types[] = {0, 0, 1, 2, 3, 3, 7};
        for (int s = 0; s < 8; ++s) {
            const int type = types[d.below(7)];
            // Type 2 is rare: each one fires its target at once.
            if (type == 2 && d.below(4) != 0) continue;
            n.synapses.push_back({static_cast<int>(d.below(static_cast<std::uint32_t>(count))) + 1, type, d.uniform(-1.0f, 1.6f)});
        }
    });
}

// Eight box areas of associative neurons that learn (plasticity dynamics on) and grow, each
// feeding summators, among summator rings that fill the net in between.
inline Net learningAreas(int filler = 9000) {
    Net net;
    for (int a = 0; a < 8; ++a) net.addBox(("Area" + std::to_string(a)).c_str(), 400.0f + 60 * static_cast<float>(a), 0, 0, 40);
    int index = 0;
    std::vector<int> fillers;
    for (int f = 0; f < filler; ++f) {
        // An associative neuron of area f % 8 every 100 neurons, nine to an area.
        if (f % 100 == 0 && f / 100 < 72) {
            const int k = f / 100, a = k % 8, cell = k / 8;
            Neuron n;
            n.index = ++index;
            n.x = 400.0f + 60 * static_cast<float>(a) + static_cast<float>(cell % 3 - 1) * 10;
            n.y = static_cast<float>(cell / 3 - 1) * 10;
            n.z = 0;
            n.type = 2;
            n.area = a;
            n.settings = " PlasticityDinamic=\"True\" AnswerTime=\"0.1\"";
            net.neurons.push_back(n);
            net.stimuli.push_back(std::to_string(n.index) + "@" + std::to_string(0.02 * (k % 40)));
            net.stimuli.push_back(std::to_string(n.index) + "@" + std::to_string(1.5 + 0.02 * (k % 40)));
            net.stimuli.push_back(std::to_string(n.index) + "@" + std::to_string(3 + 0.02 * (k % 40)));
        }
        Neuron s;
        s.index = ++index;
        place(s, f);
        s.type = 0;
        s.settings = " thresholdTop=\"0.5\" AnswerTime=\"0.06\" TimeRepose=\"0.02\"";
        fillers.push_back(static_cast<int>(net.neurons.size()));
        net.neurons.push_back(s);
    }
    // The associative neurons feed a summator far away in load order; the fillers form rings
    // of 90, every ninth started.
    for (Neuron& n : net.neurons)
        if (n.type == 2) n.synapses.push_back({net.neurons[static_cast<std::size_t>(fillers[static_cast<std::size_t>(n.index * 37 % filler)])].index, 3, 1});
    const int ringLength = 90, ringCount = filler / ringLength;
    for (int f = 0; f < ringCount * ringLength; ++f) {
        const int c = f % ringCount, k = f / ringCount;
        const int next = (k + 1) % ringLength * ringCount + c;
        Neuron& n = net.neurons[static_cast<std::size_t>(fillers[static_cast<std::size_t>(f)])];
        n.synapses.push_back({net.neurons[static_cast<std::size_t>(fillers[static_cast<std::size_t>(next)])].index, 0, 1});
        if (k == 0 && c % 9 == 0) net.stimuli.push_back(std::to_string(n.index) + "@0.1");
    }
    return net;
}

// The rings with areas and a script of each kind: a neuron's activity fires another, an
// area's count of active neurons shifts its thresholds, its novelty holds its plasticity.
inline Net scripted() {
    Net net = rings(96, 100);
    net.addBox("Watched", 0, 0, 0, 60);
    net.addBox("Held", 100, 100, 0, 60);
    for (Neuron& n : net.neurons)
        if (n.x < 30 && n.y < 30) n.area = 0;
        else if (n.x > 70 && n.x < 130 && n.y > 70 && n.y < 130) n.area = 1;
    auto script = [&](int activator, int act, int aNeuron, int aArea, float threshold, bool controller, float delay,
                      bool hunger, int actNeuron, int actArea, float actMod, float timeMod) {
        std::ostringstream o;
        o << "<Script TypeActivator=\"" << activator << "\" TypeAct=\"" << act << "\" ANeiron=\"" << aNeuron
          << "\" AArea=\"" << aArea << "\" threshold=\"" << threshold << "\" controller=\"" << (controller ? "True" : "False")
          << "\" delay=\"" << delay << "\" delayStep=\"" << delay << "\" hunger=\"" << (hunger ? "True" : "False")
          << "\" ActNeiron=\"" << actNeuron << "\" ActArea=\"" << actArea << "\" ActMod=\"" << actMod << "\" TimeMod=\""
          << timeMod << "\" />";
        net.scripts.push_back(o.str());
    };
    script(1, 1, 5, -2, 0, true, 0, true, 4003, -2, 0, 0);      // neuron 5 active: fire 4003
    script(1, 1, 4003, -2, 0, true, 0, true, 9001, -2, 0, 0);   // and on
    script(2, 2, 0, 0, 2, true, 0, true, 0, 0, 0.02f, 0);       // over 2 active in "Watched": raise its thresholds
    script(2, 2, 0, 0, 1, false, 0, true, 0, 1, -0.01f, 0);     // under 1 active there: lower those of "Held"
    script(3, 3, 0, 1, 50, true, 0.2f, true, 0, 1, 0.9f, 0.5f); // "Held" long unsurprised: hold its plasticity
    script(3, 1, 0, 0, 10, true, 0, false, 0, -2, 0, 0);        // a new mode that fires nothing
    return net;
}

// Waves of summators that fire by the hundred in each step (their links found ahead by the
// step's parts): sums clamped low (the order of a target's deliveries shows), among them a few
// synapses of types 1, 2 and 7, a few neurons of an area, and neurons of the other types.
inline Net summatorWaves(int count = 30000) {
    Net net = randomNet(count, 29, 1500, 100, [count](Neuron& n, Draw& d) {
        n.type = d.below(10) == 0 ? static_cast<int>(1 + d.below(3)) : 0;
        n.settings = " MaxAdder=\"1.2\" DampferAdder=\"0.05\" thresholdTop=\"0.5\" AnswerTime=\"0.04\" TimeRepose=\"0.06\"";
        if (d.below(200) == 0) n.area = 0;
        const int synapses = static_cast<int>(4 + d.below(9));
        for (int s = 0; s < synapses; ++s) {
            const std::uint32_t roll = d.below(100);
            const int type = roll < 2 ? 1 : roll < 3 ? 2 : roll == 3 ? 7 : roll % 2 ? 3 : 0;
            n.synapses.push_back({static_cast<int>(d.below(static_cast<std::uint32_t>(count))) + 1, type, d.uniform(-0.4f, 0.7f)});
        }
    });
    net.addBox("Some", 0, 0, 0, 40);
    return net;
}

// bench/peer's comparison net: summators with ten synapses each to random targets (types 0
// and 3, forces uniform in -0.3 ... 0.5), damper 0.05, sums within 4; its threshold is 0.4
// rather than 1, so that a few stimuli keep it busy without the kicks bench/peer gives.
inline Net comparison(int count = 10000) {
    return randomNet(count, 12345, 400, 250, [count](Neuron& n, Draw& d) {
        n.type = 0;
        n.settings = " MaxAdder=\"4\" DampferAdder=\"0.05\" thresholdTop=\"0.4\" AnswerTime=\"0.06\" TimeRepose=\"0.04\"";
        for (int s = 0; s < 10; ++s)
            n.synapses.push_back({static_cast<int>(d.below(static_cast<std::uint32_t>(count))) + 1, (s % 2) ? 3 : 0, d.uniform(-0.3f, 0.5f)});
    });
}

}  // namespace threadnets
