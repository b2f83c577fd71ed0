// Linked in front of the browser build's test programs, which run under node: they see the machine's
// environment (SDL's driver choice, the test's folders), which emscripten would otherwise replace with its
// own, and their WebAssembly is read from the file beside them (this emscripten would ask node's fetch for a
// path, which fetch refuses).
var Module = typeof Module !== 'undefined' ? Module : {};
Module.wasmBinary = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    for (var name in process.env) ENV[name] = process.env[name];
    // The tests' silent audio: SDL's dummy driver mixes on a thread, which this build has not.
    if (ENV.SDL_AUDIODRIVER === 'dummy') ENV.SDL_AUDIODRIVER = 'emscripten';
});
// SDL's Web Audio driver opens on a silent stand-in for the page's audio that never asks for samples, so the
// channels are started, paused and stopped as in a page.
if (typeof AudioContext === 'undefined') {
    global.AudioContext = function() {
        this.sampleRate = 48000;
        this.state = 'running';
        this.destination = {};
    };
    AudioContext.prototype.createScriptProcessor =
        function() { return {connect: function() {}, disconnect: function() {}}; };
    AudioContext.prototype.resume = function() {};
    AudioContext.prototype.close = function() {};
    if (typeof navigator === 'undefined') global.navigator = {};
    // Where SDL listens for the first key press to let the audio start: nothing to listen to here.
    if (typeof document === 'undefined') {
        global.document = {getElementById: function() { return null; }, addEventListener: function() {}};
    }
}
