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
// Called by the program after it has saved; a save made while the last one is still being written waits
// for it, so the storage ends with the newest files.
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
