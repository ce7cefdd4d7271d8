#pragma once
// The answer of the yes/no dialog in one frame.
enum class ConfirmResult : int { None = 0, Yes = 1, No = 2 };
