/*
 * Takes ids from the freed queue before counting up.
 */
#include "core/ObjectRegistry.h"

int ObjectRegistry::AllocateId() {
    if (!freedIds.empty()) {
        int id = freedIds.front();
        freedIds.pop();
        return id;
    }
    return nextId++;
}

void ObjectRegistry::Remove(int id) {
    auto it = objects.find(id);
    // Ignoring unknown ids keeps a repeated Remove from queueing one id twice.
    if (it == objects.end()) {
        return;
    }
    objects.erase(it);
    freedIds.push(id);
}
