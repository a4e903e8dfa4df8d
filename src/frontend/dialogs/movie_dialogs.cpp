/*
 * Asks which movie to play, or where and how to record a new one. MovieDialog supplies the path
 * field and the recording options to both dialogs. OpenMovieDialog reads the file's information
 * again at each change of the path and shows the options disabled, while CreateMovieDialog turns
 * them into a MovieToRecord. Both return nothing when cancelled or when the path is empty.
 */
#include "base/bits.h"
#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "cart/saves/movie.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "platform/message_boxes.h"

#include <ctime>
#include <filesystem>

namespace vorlen {
namespace {

std::string ProposedPath() {
    // Gives a bare file name without a folder: "/games/abc.sfc" leads to "abc.vrx".
    return emulatorSettings.NoRom ? "" : std::filesystem::path(gameFiles.RomFilePath).stem().string() + ".vrx";
}

QString DateText(std::time_t seconds) {
    // ctime_r needs room for 26 characters. Its text ends in a line break, which trimmed() takes
    // off, and a time that it can't convert gives an empty string.
    char text[26];
    return ctime_r(&seconds, text) ? QString(text).trimmed() : QString();
}

QString LengthText(u32 frames) {
    // The 64-bit rate makes the sum below 64 bits wide, so adding half a second can't overflow.
    // That half rounds to the nearest second: 5430 frames at 60 are (5430 + 30) / 60 = 91, shown
    // as 00:01:31.
    const u64 rate = emulatorSettings.Pal ? 50 : 60;
    const auto seconds = static_cast<u32>((frames + rate / 2) / rate);
    return QString::asprintf("%02u:%02u:%02u", seconds / 3600 % 60, seconds / 60 % 60, seconds % 60);
}

/// What both dialogs have: a path, where the movie starts, and its joypads.
class MovieDialog : public FormDialog {
protected:
    explicit MovieDialog(std::string_view caption) : FormDialog({.Caption = caption, .SwallowEnterAndEscape = true}) {
        for (size_t pad = 0; pad < pads_.size(); ++pad)
            pads_[pad] = new QCheckBox(QString("Joypad %1").arg(pad + 1));
    }

    // The two dialogs differ here only in the chooser passed in, so both choosers need the same
    // signature.
    FormField PathField(decltype(ChooseFileToOpen)* choose) {
        const auto browse = [this, choose] {
            // Cancelling the chooser changes nothing. A choice is also remembered in browsed_, by
            // which CreateMovieDialog::accept recognises a path that needs no second question.
            if (const auto chosen = choose({.Caption = windowTitle().toStdString(),
                                            .Filter = "Vorlen Movie File (*.vrx);;All files (*)",
                                            .StartPath = Path(),
                                            .DefaultExtension = "vrx"}))
                path_->setText(ToQString(browsed_ = *chosen));
        };
        return {"Movie File", Row({path_, Button("&Browse...", browse)})};
    }

    QWidget* OptionsGroup() {
        return Group("Recording Options", Column({Row(start_.Buttons()), Row(FormItems(pads_.begin(), pads_.end()))}));
    }

    void ShowOptions(u8 options, u8 controllerMask) {
        // The masked bit serves directly as the button index, and CreateMovieDialog stores the
        // index back as the options. The order of the two labels in start_ therefore has to agree
        // with MovieFromReset.
        start_.Select(options & MovieFromReset);
        for (unsigned pad = 0; pad < pads_.size(); ++pad)
            pads_[pad]->setChecked(Bit(controllerMask, pad));
    }

    std::string Path() const { return path_->text().toStdString(); }

    QLineEdit* path_ = PathEdit(ProposedPath());
    std::string browsed_; ///< what the file chooser gave last
    RadioButtons start_{*this, {"Record from now", "Record from reset"}, 0};
    std::array<QCheckBox*, 5> pads_{};
};

class OpenMovieDialog : public MovieDialog {
public:
    OpenMovieDialog() : MovieDialog("Open Movie") {}

    std::optional<MovieToPlay> Show() {
        // Uses textChanged, not OnEdit, because a path set by the Browse button must refresh the
        // facts too. The call below covers the path proposed at the start.
        connect(path_, &QLineEdit::textChanged, [this] { Refresh(); });
        Refresh();
        metadata_->setReadOnly(true);
        QWidget* const options = OptionsGroup();
        // Disabling the group leaves the movie's options visible but not editable.
        options->setEnabled(false);

        QLayout* const facts = Fields({{"Recording Date", date_},
                                       {"Length", length_},
                                       {"Frames", frames_},
                                       {"Re-record Count", rerecords_},
                                       {"MetaData:", metadata_}});
        if (!Run({Fields({PathField(ChooseFileToOpen)}), readOnly_, Group("Movie", facts), options, OkAndCancel()}) ||
            Path().empty())
            return std::nullopt;
        return MovieToPlay{Path(), readOnly_->isChecked()};
    }

private:
    void Refresh() {
        MovieInfo info;
        const bool found = ReadMovieInfo(Path(), info) == StateResult::Success;
        // Blanks the labels when no movie could be read, so the facts of the previous path don't
        // linger.
        const auto show = [found](QLabel* label, const QString& text) { label->setText(found ? text : QString()); };
        show(date_, DateText(info.MovieId));
        show(length_, LengthText(info.FrameCount));
        show(frames_, QString::number(info.FrameCount));
        show(rerecords_, QString::number(info.RerecordCount));
        metadata_->setText(QString::fromStdU16String(info.Metadata));
        // Shows a long text from its beginning instead of its end.
        metadata_->setCursorPosition(0);
        // A movie that is itself read-only is shown ticked and locked. For other movies the user
        // decides, but each change of the path resets the tick.
        readOnly_->setEnabled(found && !info.ReadOnly);
        readOnly_->setChecked(info.ReadOnly);
        ShowOptions(info.Options, info.ControllerMask);
    }

    QCheckBox* readOnly_ = new QCheckBox("Open Read-Only");
    QLabel* date_ = Label();
    QLabel* length_ = Label();
    QLabel* frames_ = Label();
    QLabel* rerecords_ = Label();
    QLineEdit* metadata_ = new QLineEdit;
};

class CreateMovieDialog : public MovieDialog {
public:
    CreateMovieDialog() : MovieDialog("Create Movie") {}

    std::optional<MovieToRecord> Show() {
        // Starts with recording from reset and only Joypad 1 ticked.
        ShowOptions(MovieFromReset, 1);
        auto* metadata = new QLineEdit;
        metadata->setMaxLength(LongestMovieMetadata);
        if (!Run({Fields({PathField(ChooseFileToSave), {"MetaData:", metadata}}), OptionsGroup(), OkAndCancel()}) ||
            Path().empty())
            return std::nullopt;

        MovieToRecord movie{.Path = Path(),
                            .Options = static_cast<u8>(start_.Selected()),
                            .Metadata = metadata->text().toStdU16String()};
        for (size_t pad = 0; pad < pads_.size(); ++pad)
            movie.ControllerMask |= pads_[pad]->isChecked() << pad;
        return movie;
    }

    /// The proposed name is the same every time. A file chooser has asked already, and without a game nothing will
    /// be written.
    void accept() override {
        // The tests run from left to right, so the question appears only for an existing file that
        // was typed or proposed while a game is loaded. Editing the path after browsing makes it
        // differ from browsed_, and the question returns. Answering no skips the base call, which
        // leaves the dialog open.
        if (emulatorSettings.NoRom || Path() == browsed_ || !FileExists(Path()) ||
            AskYesNoBox("Create Movie", Path() + " already exists.\nDo you want to replace it?"))
            MovieDialog::accept();
    }
};

} // namespace

std::optional<MovieToPlay> RunOpenMovieDialog() { return OpenMovieDialog().Show(); }

std::optional<MovieToRecord> RunCreateMovieDialog() { return CreateMovieDialog().Show(); }

} // namespace vorlen
