#pragma once
// The values one player sends the other: "HP", "Score" and "Status".
class Message;
class NetworkManager;

// The other player's health is shown as a bar that saturates outside this
// range, so clamping changes nothing on screen.
inline constexpr float kRemoteHPMin = -100.0f;
inline constexpr float kRemoteHPMax = 100.0f;

// Writes a data message's value into the manager's remote values. A name it
// does not know, a missing item, a non-finite health or a message of another
// kind changes nothing.
void ReadDataMessage(Message message, NetworkManager& manager);
