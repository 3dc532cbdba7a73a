/*
 * Builds the home screen from its layout, fills in the best score and splice level from uiData,
 * and wires two buttons that each replace the running scene with a game mode. createScene wraps
 * the layer in a scene, and the layer's init does the building. Each button makes the new scene,
 * hands it to the Director and then calls that mode's start function with it.
 */
#include "screens/LayerHome.h"

#include "app/HostBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "puzzle/LayerMain.h"
#include "puzzle/features/VideoMode.h"
#include "screens/ScreenUi.h"
#include "screens/WordNumberRow.h"
#include "splice/LayerSplice.h"
#include "state/uiData.h"

using namespace engine;

LayerHome* LayerHome::create() {
    auto* layer = new LayerHome();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was never handed to autorelease, so it is deleted directly.
    delete layer;
    return nullptr;
}

Scene* LayerHome::createScene() {
    Scene* scene = Scene::create();
    // The scene is returned even when the layer could not be made; it is then empty, not null.
    if (LayerHome* layer = LayerHome::create()) scene->addChild(layer);
    return scene;
}

bool LayerHome::init() {
    if (!LayerBase::init()) return false;
    // Opening the home screen sets the language type to 2, replacing the type the loading screen
    // may have picked.
    uiData::_LanguageType = 2;

    // The key listener is registered before the layout is loaded, so that the early return below
    // leaves it in place.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    root_ = LayoutLoader::createNode("Scene_Home.csb");
    if (!root_) return true;  // logged by the loader; an empty home screen still takes the back key
    LayoutLoader::layoutToSize(root_, Director::getInstance()->getVisibleSize());
    addChild(root_);

    auto* play = dynamic_cast<ui::Button*>(root_->getChildByName("Home_Button_Play"));
    auto* splice = dynamic_cast<ui::Button*>(root_->getChildByName("Home_Button_Block_Play"));
    Node* bestRow = screenui::findNode(root_, "Home_Button_Play/Game_Bast");
    Node* bestScore = screenui::findNode(root_, "Home_Button_Play/Game_Bast/Game_Bast_Score");
    screenui::setLabelText(bestScore, std::to_string(uiData::highScore));
    screenui::fitWordAndNumber(bestRow, screenui::findNode(root_, "Home_Button_Play/Game_Bast/word_best"), bestScore);
    // The stored level counts from 0 and the label from 1: a stored 0 shows as "1".
    screenui::setLabelText(screenui::findNode(root_, "Home_Button_Block_Play/Level/Level_Number"),
                          std::to_string(uiData::spliceLevel + 1));

    if (play) {
        // The handler captures nothing, so it does not depend on this layer, which goes away with
        // the scene being replaced.
        play->addClickEventListener([](Ref*) {
            screenui::playClick();
            Scene* scene = LayerMain::createScene();
            Director::getInstance()->replaceScene(scene);
            onGameStart(scene);
        });
    }
    if (splice) {
        splice->addClickEventListener([](Ref*) {
            screenui::playClick();
            Scene* scene = LayerSplice::createScene();
            Director::getInstance()->replaceScene(scene);
            LayerSplice::onSpliceStart(scene);
        });
    }
    return true;
}

void LayerHome::onKeyReleased(KeyCode key, Event*) {
    // Quits when the key is released, not when it is pressed; other keys are ignored.
    if (key == KeyCode::KEY_BACK) HostBridge::onQuit();
}

void LayerHome::menuCloseCallback(Ref*, TouchType) {}
