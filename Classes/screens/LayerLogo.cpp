// PLACEHOLDER: see LayerLogo.h.
#include "screens/LayerLogo.h"

#include "engine/Scene.h"

LayerLogo* LayerLogo::create() {
    auto* layer = new LayerLogo();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* LayerLogo::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LayerLogo* layer = LayerLogo::create()) {
        layer->setName("LayerLogo");
        scene->addChild(layer);
    }
    return scene;
}

bool LayerLogo::init() { return engine::Layer::init(); }
