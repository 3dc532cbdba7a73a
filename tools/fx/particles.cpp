// Particle emitters in the property-list format particle design tools export.
#include <fstream>
#include <map>
#include <sstream>

#include "fx.h"

namespace fx {

namespace {

using Settings = std::vector<std::pair<std::string, double>>;

void writeEmitter(Out& o, const std::string& rel, const std::string& texture, const Settings& s) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    std::map<std::string, std::string> keys;  // sorted, as design tools write them
    for (auto& [k, v] : s) {
        std::ostringstream n;
        n.precision(6);
        n << v;
        bool integer = k == "maxParticles" || k == "emitterType" || k == "blendFuncSource" ||
                       k == "blendFuncDestination";
        keys[k] = integer ? "<integer>" + n.str() + "</integer>" : "<real>" + n.str() + "</real>";
    }
    keys["textureFileName"] = "<string>" + texture + "</string>";
    keys["configName"] =
        "<string>" + rel.substr(rel.rfind('/') + 1, rel.rfind('.') - rel.rfind('/') - 1) + "</string>";
    for (auto& [k, v] : keys) x << "    <key>" << k << "</key>\n    " << v << "\n";
    x << "</dict>\n</plist>\n";
    o.text(rel, x.str());
}

Settings base() {
    return {{"angle", 90},
            {"angleVariance", 0},
            {"blendFuncSource", 770},     // source alpha
            {"blendFuncDestination", 1},  // one: additive glow
            {"duration", -1},             // runs until removed
            {"emitterType", 0},
            {"gravityx", 0},
            {"gravityy", 0},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"minRadiusVariance", 0},
            {"radialAccelVariance", 0},
            {"radialAcceleration", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"tangentialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"yCoordFlipped", 1}};
}

void set(Settings& s, const std::string& k, double v) {
    for (auto& kv : s)
        if (kv.first == k) {
            kv.second = v;
            return;
        }
    s.push_back({k, v});
}

void colors(Settings& s, raster::Color start, raster::Color startVar, raster::Color finish,
            raster::Color finishVar) {
    const char* ch[4] = {"Red", "Green", "Blue", "Alpha"};
    float a[4] = {start.r, start.g, start.b, start.a},
          av[4] = {startVar.r, startVar.g, startVar.b, startVar.a};
    float b[4] = {finish.r, finish.g, finish.b, finish.a},
          bv[4] = {finishVar.r, finishVar.g, finishVar.b, finishVar.a};
    for (int i = 0; i < 4; ++i) {
        set(s, std::string("startColor") + ch[i], a[i]);
        set(s, std::string("startColorVariance") + ch[i], av[i]);
        set(s, std::string("finishColor") + ch[i], b[i]);
        set(s, std::string("finishColorVariance") + ch[i], bv[i]);
    }
}

}  // namespace

void makeParticles(Out& o) {
    using raster::Color;
    // Soft round glow and a four-point sparkle, beside the emitters and on the "res" path.
    raster::Image glow(64, 64);
    glow.fill(raster::circle(32, 32, 30),
              raster::radial(32, 32, 30, raster::rgb(0xffffff, 1.f), raster::rgb(0xffffff, 0.f)), 2.f);
    raster::Image star(64, 64);
    star.fill(raster::circle(32, 32, 20),
              raster::radial(32, 32, 20, raster::rgb(0xffffff, 0.7f), raster::rgb(0xffffff, 0.f)), 2.f);
    star.fill(raster::polygon(raster::starPoints(32, 32, 30, 4, 4, 0)),
              raster::radial(32, 32, 30, raster::rgb(0xffffff, 1.f), raster::rgb(0xffffff, 0.1f)));
    for (const char* dir : {"enginegame/", "res/"}) {
        o.png(std::string(dir) + "particle_glow.png", glow);
        o.png(std::string(dir) + "particle_star.png", star);
    }

    // Sparkles drifting slowly down over the board from its top edge. The game puts the emitter at
    // (0, corner y + half the panel + 20); the source offset of half the 700-point panel moves the
    // emission to the middle of the panel's top edge.
    Settings slow = base();
    set(slow, "sourcePositionx", 360);
    set(slow, "sourcePositiony", 350);
    set(slow, "maxParticles", 46);
    set(slow, "angle", 270);
    set(slow, "angleVariance", 12);
    set(slow, "speed", 38);
    set(slow, "speedVariance", 16);
    set(slow, "particleLifespan", 3.2);
    set(slow, "particleLifespanVariance", 1.2);
    set(slow, "sourcePositionVariancex", 330);
    set(slow, "sourcePositionVariancey", 6);
    set(slow, "startParticleSize", 22);
    set(slow, "startParticleSizeVariance", 10);
    set(slow, "finishParticleSize", 6);
    set(slow, "finishParticleSizeVariance", 3);
    set(slow, "rotatePerSecond", 0);
    set(slow, "rotationEnd", 180);
    set(slow, "rotationEndVariance", 90);
    colors(slow, {1.0f, 0.93f, 0.65f, 0.75f}, {0.0f, 0.05f, 0.2f, 0.2f}, {0.75f, 0.8f, 1.0f, 0.0f},
           {0.1f, 0.1f, 0.0f, 0.0f});
    writeEmitter(o, "enginegame/slowdown.plist", "particle_star.png", slow);

    // A comet of light that the game moves round the board panel. The game starts it at the panel
    // corner minus half the panel (plus the inset); the source offset of half the panel puts the
    // comet on the panel's border.
    Settings flow = base();
    set(flow, "sourcePositionx", 350);
    set(flow, "sourcePositiony", 350);
    set(flow, "maxParticles", 90);
    set(flow, "angle", 90);
    set(flow, "angleVariance", 180);
    set(flow, "speed", 14);
    set(flow, "speedVariance", 8);
    set(flow, "particleLifespan", 0.7);
    set(flow, "particleLifespanVariance", 0.2);
    set(flow, "sourcePositionVariancex", 3);
    set(flow, "sourcePositionVariancey", 3);
    set(flow, "startParticleSize", 34);
    set(flow, "startParticleSizeVariance", 8);
    set(flow, "finishParticleSize", 4);
    set(flow, "finishParticleSizeVariance", 2);
    colors(flow, {0.62f, 0.86f, 1.0f, 0.9f}, {0.1f, 0.1f, 0.0f, 0.1f}, {0.75f, 0.5f, 1.0f, 0.0f},
           {0.0f, 0.0f, 0.0f, 0.0f});
    writeEmitter(o, "enginegame/liuguang.plist", "particle_glow.png", flow);
}

}  // namespace fx
