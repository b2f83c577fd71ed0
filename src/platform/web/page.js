// The page's side of the program (linked in front of it): the user's folder kept in the browser's own
// storage (IndexedDB), read back before the program starts and written back after each save.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    // The program's user folder is $HOME/.local/share/Vantrel/Skirmora/ ($HOME is /home/web_user here).
    var folder = '/home/web_user/.local/share';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('user-folder');
    FS.syncfs(true, function(error) {
        if (error) console.warn('The saved settings could not be read back: ' + error);
        removeRunDependency('user-folder');
    });
});
// Called by the program after it has saved the file at `path`. The file, with the folders above it, goes
// into the storage at once, in a transaction of its own that is committed at once: a closing tab leaves no
// time for the whole folder's sync, which must first read what the storage holds.
Module.keepWrittenFile = function(path) {
    var mount = FS.lookupPath(path).node.mount;
    if (mount.type !== IDBFS) return;
    IDBFS.getDB(mount.mountpoint, function(error, db) {
        if (error) return;
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        for (var at = path; at.length > mount.mountpoint.length; at = at.substring(0, at.lastIndexOf('/'))) {
            IDBFS.loadLocalEntry(at, function(error, entry) {
                if (!error) store.put(entry, at);
            });
        }
        if (typeof transaction.commit === 'function') transaction.commit();
    });
    Module.keepWrittenFiles();
};
// The whole folder written back (screenshots too); a sync asked for while the last one is still running
// waits for it, so the storage ends with the newest files.
Module.keepWrittenFiles = function() {
    if (Module.savingFiles) {
        Module.saveAgain = true;
        return;
    }
    Module.savingFiles = true;
    FS.syncfs(false, function(error) {
        Module.savingFiles = false;
        if (error) console.warn('The settings could not be stored: ' + error);
        if (Module.saveAgain) {
            Module.saveAgain = false;
            Module.keepWrittenFiles();
        } else if (typeof Module.onFilesKept === 'function') {
            Module.onFilesKept();
        }
    });
};
