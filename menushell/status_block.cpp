/*
 * Builds the right-hand status panel of the menu shell: the current directory, the disk size and
 * free space, the file count and bytes of the list, and the graphics adapter, each at column 43 in
 * yellow on blue. DisplayForm shortens the directory for that panel and for the prompt, which
 * DrawStatusBlock then stores before redrawing the command line.
 */
#include "menushell/shell.h"

namespace qm {

// Keeps at most 38 characters; a longer text keeps its first 3 and its last p+3 characters around
// "/../", where p runs up to the first backslash in the last nine (0 without one):
// "C:\LONGDIRECTORYNAME1" (21 characters) becomes "C:\/../ME1".
std::string DisplayForm(std::string_view directory) {
    const std::string text(directory.substr(0, 38));
    if (text.size() <= 20) return text;
    const std::string last9 = text.substr(text.size() - 9);
    const std::size_t slash = last9.find('\\');
    const std::size_t p = slash == std::string::npos ? 0 : slash + 1;
    return text.substr(0, 3) + "/../" + text.substr(text.size() - (p + 3));
}

void DrawStatusBlock(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    ReadCurrentDirectory(shell);
    const std::string shown = DisplayForm(shell.currentDirectory);
    screen.TextColor(14);
    screen.TextBackground(1);
    const auto at = [&](int row, const std::string& text) {
        screen.GotoXY(43, row);
        screen.Write(text);
    };
    at(5, "Bibliotek: " + shown + ".");
    at(7, "Diskstorlek:  " + std::to_string(DiskSize(shell)) + " bytes");
    at(9, "varav ledigt: " + std::to_string(DiskFree(shell, 0)) + " bytes.");
    at(11, std::to_string(shell.list.Count()) + " filer;  " + std::to_string(shell.list.byteTotal) +
               " bytes.");
    at(13, Cp("Grafikläge: ") + shell.adapterName);
    shell.prompt = shown + ">";
    // The first two characters are the drive letter and colon, so lastDrivePrompt is replaced only
    // when the drive changes.
    if (shell.prompt.substr(0, 2) != shell.lastDrivePrompt.substr(0, 2)) {
        shell.lastDrivePrompt = shell.prompt;
    }
    DrawCommandLine(shell);
}

}  // namespace qm
