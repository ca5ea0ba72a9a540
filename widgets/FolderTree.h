#pragma once

#include "widgets/PaletteUser.h"

#include <QIcon>
#include <QListWidget>

namespace pw {

// The directory tree: the path from "/" down to the current directory, then the current
// directory's subdirectories (hidden ones left out). Double-click or Enter on an entry enters it.
// The current directory is an absolute path, with a trailing "/" only at the root. Paths are file
// names as decodeFileName gives them, so that encodeFileName turns each back into its bytes.
class FolderTree : public QListWidget, public PaletteUser {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The folders' icons are drawn in the palette's folder colours.
    void setColors(const ClassicPalette& colors) override;

    QString directory() const { return m_directory; }
    // Enters the directory, or throws InOutError with the system's error number and stays where
    // it was when there is no such directory or the user may not enter it (no search permission).
    // A directory whose subdirectories cannot be listed is entered all the same: the tree shows
    // the path down to it and nothing below. A relative path is taken from the working folder.
    void setDirectory(const QString& path);
    // Enters the directory as the user asked for it: as setDirectory, and when the directory was
    // entered but could not be listed, throws InOutError with the system's error number after.
    void enter(const QString& path);
    // The directory an entry of the list stands for.
    QString directoryOfRow(int row) const;
    // Reads the current directory's subdirectories again (F5), for folders made since.
    void reload();
    // Makes a subdirectory of the current directory and enters it ("New folder" on the context
    // menu); throws FileError (CreateFolder) when it cannot be made.
    void createFolder(const QString& name);

signals:
    void directoryChanged(const QString& directory);
    // The user entered a directory (not a program's setDirectory()).
    void entered(const QString& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void enterRow(int row);
    void fill(const QStringList& subdirectories);

    QString m_directory;
    int m_listingError = 0;
    QIcon m_openFolder;
    QIcon m_closedFolder;
};

} // namespace pw
