// Runs inside the program's script before it starts: the save folder is
// mounted on IndexedDB and read back before main() runs, so the game starts
// with the progress kept from the last visit.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('starhop-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('The saved progress could not be read from the browser storage: ' + error);
    }
    Module['savesLoaded'] = true;
    removeRunDependency('starhop-saves');
  });
});
