#pragma once
// The real game with the menus at hand: find a control by its object's name and press it with a finger
// on the screen, through the event system, as a player would.
#include "platform/core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <string>

struct MenuFixture : GameFixture {
    using GameFixture::GameFixture;

    // By name, shown or not.
    GameObject& object(const std::string& name) {
        for (auto& o : scene().objects())
            if (o->name == name && !o->isPendingDestroy()) return *o;
        throw std::runtime_error("no object " + name);
    }
    GameObject& under(GameObject& parent, const std::string& path) {
        GameObject* o = parent.Find(path);
        if (!o) throw std::runtime_error("no object " + parent.name + "/" + path);
        return *o;
    }
    // A finger down and up on the middle of the object's picture, then the frames that carry it through.
    void click(GameObject& o) {
        auto* g = o.GetComponent<Graphic>();
        if (!g) throw std::runtime_error(o.name + " has no picture to press");
        const Rect r = g->screenRect();
        engine().backend().tap({r.x + r.width / 2, r.y + r.height / 2});
        frames(2);
    }
    void click(const std::string& name) { click(object(name)); }
    // Presses a tab and lets its window slide in.
    GameObject& open(const char* tab, const char* window) {
        click(tab);
        advanceSeconds(0.5f);
        return object(window);
    }
};

#include "data/Chara_Master.h"
#include "gacha/GachaManager.h"

// Lives behind the player: each id in turn is drawn as the next character and the change of life runs.
inline void liveAs(GameFixture& g, std::initializer_list<int> ids) {
    auto& gacha = *g.scene().FindObjectOfType<GachaManager>();
    auto& master = *g.scene().FindObjectOfType<Chara_Master>();
    for (int id : ids) {
        gacha.gacha_list = master.getCharaStatus(id);
        g.manager().tensei();
    }
    g.manager().is_game_wait = false;
}
