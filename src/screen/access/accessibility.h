#pragma once
// Lets a screen reader meet the screen's own widgets: buttons, switches, texts and bars read
// their Spoken texts, the anvil stage strikes and the map's sites can be picked. Installed once
// per program; the interfaces are made only when a reader (or a test) asks for them.

namespace brassvale {

void install_accessibility();

}  // namespace brassvale
