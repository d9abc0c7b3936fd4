// Refreshing the car damage list with 256 parts: the window's fill (sorting off, geometry deferred,
// one sort at the end) against the list library's own way (row by row into a sorted list, each row
// re-measuring the list), side by side in one run on the null renderer. Goal: the fill <= 5 ms.
// Usage: bench_damagelist [rounds]
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/damage/DamageRows.h"
#include "ui/cegui/damage/ListBoxItem.h"
#include "GameSkin.h"

namespace {

using Clock = std::chrono::steady_clock;
using rbr::ui::cegui::repair::ListBoxItem;

void startLibrary() {
    // Without a logger of its own the library writes CEGUI.log into the working folder.
    auto* logger = new CEGUI::DefaultLogger();
    logger->setLogFilename((std::filesystem::temp_directory_path() / "bench-damagelist-CEGUI.log").string());
    CEGUI::NullRenderer::bootstrapSystem();
    useGameFolderResources();
    rbr::ui::cegui::RbrMultiColumnList::registerType();
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::FontManager::getSingleton().createFromFile("DejaVuSans-10.font");
    CEGUI::System::getSingleton().getDefaultGUIContext().setDefaultFont("DejaVuSans-10");
}

CEGUI::MultiColumnList* makeList(CEGUI::Window* root) {
    auto* list = static_cast<CEGUI::MultiColumnList*>(
        CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/MultiColumnList"));
    list->setSize(CEGUI::USize(CEGUI::UDim(0, 380), CEGUI::UDim(0, 150)));
    root->addChild(list);
    list->addColumn("Car part", 0, CEGUI::UDim(0, 200));
    list->addColumn("Damage", 1, CEGUI::UDim(0, 80));
    list->addColumn("Details", 2, CEGUI::UDim(0, 100));
    list->setSortColumn(1);
    list->setSortDirection(CEGUI::ListHeaderSegment::Descending);
    return list;
}

// The library's own way: each row goes into the sorted list and re-measures it.
void fillRowByRow(CEGUI::MultiColumnList& list, const std::set<int>& parts) {
    list.resetList();
    for (int id : parts) {
        const unsigned row = list.addRow(new ListBoxItem(id, 1), 1);
        list.setItem(new ListBoxItem(id, 0), 0, row);
        list.setItem(new ListBoxItem(id, 2), 2, row);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    startLibrary();
    CEGUI::Window* root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "root");
    CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(root);
    CEGUI::MultiColumnList* ours = makeList(root);
    CEGUI::MultiColumnList* library = makeList(root);
    std::set<int> parts;
    for (int id = 0; id < 256; ++id) parts.insert(id);

    std::vector<double> fill, rowByRow;
    for (int i = 0; i < rounds; ++i) {  // interleaved, so both see the same machine load
        auto t0 = Clock::now();
        rbr::ui::cegui::repair::fillDamageRows(*ours, parts);
        auto t1 = Clock::now();
        fillRowByRow(*library, parts);
        auto t2 = Clock::now();
        fill.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        rowByRow.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    if (ours->getRowCount() != 256 || library->getRowCount() != 256) {
        std::printf("wrong row counts: %u and %u\n", ours->getRowCount(), library->getRowCount());
        return 1;
    }
    const double a = median(fill), b = median(rowByRow);
    std::printf("damage list, 256 parts, median of %d rounds\n", rounds);
    std::printf("  window fill        %8.3f ms\n", a);
    std::printf("  row by row, sorted %8.3f ms  (%.1fx the window fill)\n", b, b / a);
    std::printf("  goal: window fill <= 5 ms: %s\n", a <= 5.0 ? "met" : "NOT met");
    CEGUI::NullRenderer::destroySystem();
    return a <= 5.0 ? 0 : 2;
}
