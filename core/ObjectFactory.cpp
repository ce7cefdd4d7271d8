/*
 * Turns a type code into a new object through a switch, and an archetype file name into a type
 * code through a table. GameObject::Clone passes its stored type to NewObjectOfType, so that code
 * decides the class of the copy.
 */
#include "core/ObjectFactory.h"

#include "gameplay/Bullet.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/HealthBar.h"
#include "gameplay/Item.h"
#include "gameplay/Player.h"
#include "ui/Mouse.h"

Vyk::Object::GameObject* NewObjectOfType(int type) {
    switch (type) {
        case ObjectType::Player:
            return new Vyk::Player();
        case ObjectType::Bullet:
            return new Vyk::Bullet();
        case ObjectType::Item:
            return new Vyk::Item();
        case ObjectType::Enemy:
            return new Vyk::Enemy();
        case ObjectType::Explosion:
            return new Vyk::Explosion();
        case ObjectType::Mouse:
            return new Vyk::Mouse();
        case ObjectType::HealthBar:
            return new Vyk::HealthBar();
        // Wall, None and unknown codes give a plain GameObject, so the result is not null and the
        // caller owns it.
        default:
            return new Vyk::Object::GameObject();
    }
}

int ObjectTypeForArchetypeFile(const std::string& file) {
    static const std::pair<const char*, int> kFiles[] = {
        {"player", ObjectType::Player}, {"wall", ObjectType::Wall},
        {"bullet", ObjectType::Bullet}, {"item", ObjectType::Item},
        {"enemy", ObjectType::Enemy},   {"explosion", ObjectType::Explosion},
        {"mouse", ObjectType::Mouse},   {"healthbar", ObjectType::HealthBar},
    };
    for (const auto& [fileName, type] : kFiles) {
        // The match is exact and case-sensitive: "player" gives Player, while "Player" or
        // "player.xml" gives None.
        if (file == fileName) {
            return type;
        }
    }
    return ObjectType::None;
}
