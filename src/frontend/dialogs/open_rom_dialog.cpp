/*
 * Lets the user pick a game from a folder tree and a file list, with optional overrides for how it
 * is loaded. Selecting a folder in FolderTree calls ShowFolder, which reads the file names and
 * resets the list; the list then fetches its texts through CellText. The tree holds only the
 * folders that have been expanded. On OK the override lists write to the emulator settings, and
 * Show remembers the folder and returns the full path of the selected file.
 */
#include "base/game_files.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/dialogs/list_view.h"
#include "frontend/dialogs/rom_list.h"
#include "frontend/front_end_state.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <filesystem>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

/// The folders from the root on. A folder is read each time that it is expanded.
class FolderTree : public QTreeWidget {
public:
    FolderTree() {
        setHeaderHidden(true);
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        setIndentation(fontMetrics().height());
        folderIcon_.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);

        AddFolder(*invisibleRootItem(), "/").setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
        connect(this, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
            // The children are added while the signal is being handled, so they are there as soon
            // as setExpanded returns. Reveal depends on that.
            for (const std::string& name : ListSubfolders(TreeItemPath(item)))
                AddFolder(*item, name);
        });
        connect(this, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) { DropChildren(*item); });
    }

    /// The names are kept as the file system has them, which need not be UTF-8.
    static fs::path TreeItemPath(const QTreeWidgetItem* item) {
        // Joins the stored names from the root down: "/", "home" and "games" give "/home/games". A
        // null item gives an empty path, which also ends the recursion.
        return item ? TreeItemPath(item->parent()) / item->data(0, Qt::UserRole).toByteArray().toStdString() : "";
    }

    /// Expands the way to a folder as far as it still exists, and selects the folder if all of it does.
    void Reveal(const fs::path& folder) {
        QTreeWidgetItem* item = topLevelItem(0);
        for (const fs::path& name : folder.relative_path()) {
            // A path that ends in a slash yields an empty last name.
            if (name.empty())
                continue;
            item->setExpanded(true);
            // If a part is missing, the folders above it stay expanded and the selection is left
            // as it was.
            item = FindChild(*item, TreeItemPath(item) / name);
            if (!item)
                return;
        }
        setCurrentItem(item);
    }

    // With a height of 0 the list beside it decides how tall the row becomes.
    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 36, 0}; }

protected:
    void showEvent(QShowEvent* event) override {
        QTreeWidget::showEvent(event);
        scrollToItem(currentItem(), PositionAtCenter);
        // Centring a deeply nested folder can also scroll sideways, which would hide the start of
        // the tree.
        horizontalScrollBar()->setValue(0);
    }

private:
    QTreeWidgetItem& AddFolder(QTreeWidgetItem& parent, const std::string& name) {
        auto* item = new QTreeWidgetItem(&parent, {ToQString(name)});
        item->setData(0, Qt::UserRole, QByteArray::fromStdString(name));
        item->setIcon(0, folderIcon_);
        // Needs the item's parent and stored name to be set already. The indicator lets a folder
        // be expanded although it has no child items yet.
        if (HasSubfolder(TreeItemPath(item)))
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return *item;
    }

    void DropChildren(QTreeWidgetItem& item) {
        // If the selection lies inside the folder being closed, it moves to that folder before its
        // items are deleted. The file list then follows to the same folder.
        for (const QTreeWidgetItem* above = currentItem(); above; above = above->parent())
            if (above == &item)
                setCurrentItem(&item);
        qDeleteAll(item.takeChildren());
    }

    // Compares stored paths, not the displayed text, since a name that is not UTF-8 need not
    // survive the conversion for display.
    static QTreeWidgetItem* FindChild(const QTreeWidgetItem& parent, const fs::path& path) {
        for (int index = 0; index < parent.childCount(); ++index)
            if (TreeItemPath(parent.child(index)) == path)
                return parent.child(index);
        return nullptr;
    }

    QIcon folderIcon_{style()->standardPixmap(QStyle::SP_DirClosedIcon)};
};

class OpenRomDialog : public FormDialog {
public:
    OpenRomDialog() : FormDialog({.Caption = "Open ROM", .SwallowEnterAndEscape = true}) {}

    std::optional<std::string> Show() {
        list_->CellText = [this](int row, int column) { return ToQString(CellText(row, column)); };
        connect(list_, &ListView::doubleClicked, this, &QDialog::accept);
        // Connected before Reveal, whose selection fills names_ through ShowFolder; the search for
        // the loaded game below relies on it.
        connect(tree_, &QTreeWidget::itemSelectionChanged, list_,
                [this] { ShowFolder(FolderTree::TreeItemPath(tree_->selectedItems().value(0))); });

        const std::string& last = frontEndState.LastDirectory;
        tree_->Reveal(last.empty() ? QDir::homePath().toStdString() : last);
        const auto loaded = std::ranges::find(names_, fs::path(gameFiles.RomFilePath).filename().string());
        // When the loaded game is not in this folder, the first row chosen by ShowFolder stays
        // selected.
        if (loaded != names_.end())
            list_->Select(static_cast<int>(loaded - names_.begin()));

        EmulatorSettings& settings = emulatorSettings;
        QLayout* const lastRow = Row({
            Overrides("Memory Type:", {{"Force HiROM", settings.ForceHiRom}, {"Force LoROM", settings.ForceLoRom}}),
            Overrides("Interleave Mode:", {{"Force not interleaved", settings.ForceNotInterleaved},
                                           {"Force mode 1", settings.ForceInterleaved},
                                           {"Force mode 2", settings.ForceInterleaved2},
                                           {"Force GD24", settings.ForceInterleaveGd24}}),
            Overrides("Video System:", {{"Force PAL", settings.ForcePal}, {"Force NTSC", settings.ForceNtsc}}),
            Overrides("Header:", {{"Force Header", settings.ForceHeader}, {"Force No Header", settings.ForceNoHeader}}),
            Gap,
            Column({Label(), OkAndCancel("&Open ROM", "&Cancel")}),
        });
        // OK in a folder without games counts as a cancel, and the last directory is not changed.
        if (!Run({Row({tree_, list_}), lastRow}) || !list_->SelectedRow())
            return std::nullopt;
        frontEndState.LastDirectory = folder_;
        return folder_ / names_[*list_->SelectedRow()];
    }

private:
    struct Override {
        const char* Text;
        bool& Option;
    };

    /// A list that sets one of the overrides, or none.
    QLayout* Overrides(const char* label, const std::vector<Override>& overrides) {
        QStringList entries = {"Auto-Detect"};
        for (const Override& choice : overrides)
            entries.push_back(choice.Text);
        // The vector is copied into the store, but each copy still refers to the real setting.
        const auto store = [this, overrides](int selected) {
            // Without a selected game nothing will be opened, so the overrides are left as they
            // are.
            if (list_->SelectedRow())
                for (int index = 1; const Override& choice : overrides)
                    choice.Option = index++ == selected;
        };
        // The list starts at "Auto-Detect" each time, so overrides from an earlier game don't
        // carry over.
        return LabelAbove(label, List(entries, 0, store));
    }

    void ShowFolder(const fs::path& folder) {
        folder_ = folder;
        names_ = ListRomFiles(folder_);
        // entries_ runs parallel to names_, and both must match the new folder before SetRowCount,
        // after which the list asks for rows by index.
        entries_.assign(names_.size(), std::nullopt);
        list_->SetRowCount(names_.size());
        list_->Select(0);
    }

    /// A file is opened only when its row comes into view.
    const std::string& CellText(int row, int column) {
        if (column == 0)
            return names_[row];
        auto& entry = entries_[row];
        // One read serves both the description and the size, and the entry is kept until another
        // folder is shown.
        if (!entry)
            entry = ReadRomListEntry(folder_ / names_[row]);
        return column == 1 ? entry->Description : entry->Size;
    }

    FolderTree* tree_ = new FolderTree;
    ListView* list_ = new ListView({{"File", 122}, {"Description", 150}, {"Size", 67}}, 16);
    fs::path folder_;
    std::vector<std::string> names_;
    std::vector<std::optional<RomListEntry>> entries_;
};

} // namespace

std::optional<std::string> RunOpenRomDialog() { return OpenRomDialog().Show(); }

} // namespace vorlen
