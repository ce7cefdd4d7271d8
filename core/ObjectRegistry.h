#pragma once
// Engine-wide object ids: freed ids are reused oldest first.
#include <map>
#include <queue>

namespace Vyk::Object {
class GameObject;
}

class ObjectRegistry {
public:
    int AllocateId();
    void Remove(int id);

    int nextId = 0;
    std::queue<int> freedIds;
    std::map<int, Vyk::Object::GameObject*> objects;
};
