#pragma once
// What a screen reader is told about the program's own widgets: the pictures
// drawn by the program (area maps, room preview, door marks, suit figure)
// are graphics rather than empty panels, and the page bar's value is the
// name of the page in front. Installing more than once does nothing more.
namespace kelt {

void InstallAccessibleFactory();

}  // namespace kelt
