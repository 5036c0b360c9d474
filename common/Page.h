#pragma once

// The pages of the window's page area, in the order of the buttons that show them.
enum class Page : int {
    Files = 0,
    Setting = 1,
    Convert = 2,
    About = 3,
};
