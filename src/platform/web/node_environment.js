// Linked in front of the browser build's test programs, which run under node: they see the machine's
// environment (SDL's driver choice, the test's folders), which emscripten would otherwise replace with its
// own.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    for (var name in process.env) ENV[name] = process.env[name];
});
