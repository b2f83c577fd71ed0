// The browser page in headless Chromium with software WebGL, served from this machine: its loading shows its
// progress, it reaches the main menu, starts a round and holds at least 55 frames a second at 1280 x 720
// with both players on the keyboard; each player's gamepad acts for that player; music switched off with M
// is still off after QUIT (which shows the title again) and a reload; what is changed in a tab closed without
// QUIT is still there in a new tab. Screenshots go to the folder given.
// Usage: node page_test.js <page folder> <screenshot folder>
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pageFolder, shotFolder] = process.argv.slice(2);
const MinFramesPerSecond = 55;
const StartSeconds = 180;

// Screen states of the program (Module.shown.screenState).
const State = {
    StudioSplash: 0,
    TitleSplash: 1,
    MainMenu: 2,
    PilotSelectLeft: 3,
    PilotSelectRight: 4,
    MatchTimeSelect: 5,
    RoundCountSelect: 6,
    SettingsScreen: 8,
    BriefingScreen: 11,
    RoundPlaying: 12,
    RoundPaused: 13,
    RoundQuitConfirm: 14,
};
const ContentTypes = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
};

function serve(folder) {
    const server = http.createServer((request, response) => {
        const name =
            path.basename(decodeURIComponent(new URL(request.url, 'http://x').pathname)) || 'index.html';
        const file = path.join(folder, name);
        fs.readFile(file, (error, bytes) => {
            if (error) {
                response.writeHead(404);
                response.end();
                return;
            }
            response.writeHead(
                200, {'Content-Type': ContentTypes[path.extname(name)] || 'application/octet-stream'});
            response.end(bytes);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const failures = [];
function check(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures.push(what);
    return ok;
}

async function main() {
    fs.mkdirSync(shotFolder, {recursive: true});
    const server = await serve(pageFolder);
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skirmora-chromium-'));
    const args = [
        '--headless=new',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--disable-quic',
        '--window-size=1280,720',
        '--autoplay-policy=no-user-gesture-required',
        // WebGL through Chromium's software rasteriser: the machine has no graphics card.
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--ignore-gpu-blocklist',
    ];
    // Chromium refuses to start as root with its sandbox on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args,
        userDataDir: profile,
        defaultViewport: {width: 1280, height: 720},
        protocolTimeout: 240000,
    });
    try {
        await run(browser, url);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

async function run(browser, url) {
    // A tab of the browser; the last part closes it and opens another on the same profile.
    let page;
    const openTab = async () => {
        page = await browser.newPage();
        page.on('console', (message) => {
            if (message.type() === 'warn' || message.type() === 'error')
                console.log(`page: ${message.text()}`);
        });
        page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    };
    await openTab();

    const shown = (name) =>
        page.evaluate((n) => (window.Module && Module.shown ? Module.shown[n] : undefined), name);
    const waitForState = async (state, what, seconds = 10) => {
        const until = Date.now() + seconds * 1000;
        let now;
        while ((now = await shown('screenState')) !== state && Date.now() < until) await sleep(50);
        return check(now === state, `${what} (state ${now}, wanted ${state})`);
    };
    // A menu key acts when it is let go, as the game sees it in a frame: held over a few frames.
    const tap = async (key) => {
        await page.keyboard.down(key);
        await sleep(100);
        await page.keyboard.up(key);
        await sleep(150);
    };
    const shot = async (name) => {
        const file = path.join(shotFolder, `${name}.png`);
        await page.screenshot({path: file});
        console.log(`screenshot: ${file}`);
    };
    // Loads the page; with `slowly`, over a link of 2 MB a second, so the progress is seen on its way (and
    // photographed half-way).
    const startPage = async (what, slowly) => {
        const network = await page.createCDPSession();
        await network.send('Network.enable');
        await network.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: 0,
            downloadThroughput: slowly ? 2000000 : -1,
            uploadThroughput: -1,
        });
        const started = Date.now();
        let progressSeen = false;
        let photographed = !slowly;
        await page.goto(url);
        const until = Date.now() + StartSeconds * 1000;
        while (Date.now() < until) {
            const status = await page.evaluate(() => ({
                                                   started: window.skirmoraStarted === true,
                                                   bar: document.getElementById('filled').style.width,
                                               }));
            const percent = parseInt(status.bar || '0', 10);
            if (percent > 0 && percent < 90) progressSeen = true;
            if (!photographed && percent >= 30 && percent < 90) {
                photographed = true;
                await shot('0-loading');
            }
            if (status.started) break;
            await sleep(100);
        }
        check(await page.evaluate(() => window.skirmoraStarted === true), `${what}: the game starts`);
        if (slowly) check(progressSeen, `${what}: the loading shows its progress`);
        console.log(`${what}: started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
        await network.detach();
    };

    await startPage('first load', true);
    await waitForState(State.StudioSplash, 'the studio splash shows first');
    await sleep(500);
    await shot('1-studio-splash');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 1280 && canvas[1] === 720, `the display is 1280 x 720 (${canvas.join(' x ')})`);
    await tap('Escape');
    await waitForState(State.TitleSplash, 'Esc: the title');
    await tap('Escape');
    if (!(await waitForState(State.MainMenu, 'Esc: the main menu'))) return;
    await shot('2-main-menu');

    // START, both pilots, one-minute rounds, the round count, then the briefing's Enter starts the round.
    const steps = [
        ['Enter', State.PilotSelectLeft, 'START: the left pilot'],
        ['Enter', State.PilotSelectRight, 'the right pilot'],
        ['ArrowDown', State.PilotSelectRight, 'another right pilot'],
        ['Enter', State.MatchTimeSelect, 'the round length'],
        ['Enter', State.RoundCountSelect, 'the round count'],
        ['Enter', State.BriefingScreen, 'the briefing'],
    ];
    for (const [key, state, what] of steps) {
        await tap(key);
        if (!(await waitForState(state, what))) return;
    }
    await shot('3-briefing');
    // The briefing takes a press only once it has been shown for 30 frames.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await tap('Enter');
    if (!(await waitForState(State.RoundPlaying, 'Enter: the round runs'))) return;

    // Both pilots fly and fire on the one keyboard while the frames are counted.
    await page.keyboard.down('KeyS');
    await page.keyboard.down('KeyC');
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ControlRight');
    await sleep(1000);
    // Three spans of three seconds: a machine busy with other work for a moment slows one span, not the
    // page; the best span says what the page holds.
    const rates = [];
    for (let span = 0; span < 3; ++span) {
        const framesBefore = await shown('frames');
        const timeBefore = Date.now();
        await sleep(3000);
        const framesAfter = await shown('frames');
        rates.push(((framesAfter - framesBefore) * 1000) / (Date.now() - timeBefore));
    }
    const rate = Math.max(...rates);
    // WEB_TEST_FPS=report only says the rate: a machine shared with other work (CI's, say) cannot promise it.
    const judge = process.env.WEB_TEST_FPS === 'report' ? () => true : (ok) => ok;
    check(
        judge(rate >= MinFramesPerSecond),
        `${rate.toFixed(1)} frames a second in a round at 1280 x 720 (at least ${MinFramesPerSecond}; ` +
            `the spans: ${rates.map((r) => r.toFixed(1)).join(', ')})`);
    await shot('4-round');
    for (const key of ['KeyS', 'KeyC', 'ArrowUp', 'ControlRight']) await page.keyboard.up(key);
    check((await shown('screenState')) === State.RoundPlaying, 'the round is still running');

    // Two gamepads, as the browser reports them: each player's Enter button acts for that player.
    await page.evaluate(() => {
        const pad = (index) => ({
            id: `Test pad ${index}`,
            index,
            connected: true,
            mapping: 'standard',
            timestamp: performance.now(),
            axes: [0, 0, 0, 0],
            buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
        });
        window.testPads = [pad(0), pad(1)];
        navigator.getGamepads = () => window.testPads;
        window.dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: window.testPads[0]}));
        window.dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: window.testPads[1]}));
    });
    await sleep(300);
    const press = async (index, button) => {
        await page.evaluate((i, b) => {
            window.testPads[i].buttons[b] = {pressed: true, touched: true, value: 1};
            window.testPads[i].timestamp = performance.now();
        }, index, button);
        await sleep(150);
        await page.evaluate((i, b) => {
            window.testPads[i].buttons[b] = {pressed: false, touched: false, value: 0};
            window.testPads[i].timestamp = performance.now();
        }, index, button);
        await sleep(200);
    };
    // The pads' Enter button (button 1, the standard mapping's first) pauses the round and resumes it.
    await press(0, 0);
    await waitForState(State.RoundPaused, 'the left gamepad\'s Enter button pauses the round');
    await shot('5-paused-by-pad');
    await press(1, 0);
    await waitForState(State.RoundPlaying, 'the right gamepad\'s Enter button resumes it');

    // Music off, then out of the round and QUIT from the main menu: the title again, the page still running.
    await tap('KeyM');
    await tap('Escape');
    await waitForState(State.RoundPaused, 'Esc: the pause');
    await tap('ArrowDown');
    await tap('Enter');
    await waitForState(State.RoundQuitConfirm, 'QUIT ROUND asks');
    await tap('Enter');
    await waitForState(State.MainMenu, 'YES: the main menu');

    // The page loses the focus (another window, the address bar): the game idles without holding the page.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(300);
    const idleBefore = await shown('frames');
    const idleStart = Date.now();
    await sleep(2000);
    const idleRate = ((await shown('frames')) - idleBefore) * 1000 / (Date.now() - idleStart);
    check(
        idleRate >= 30, `without the focus the page still runs its frames (${idleRate.toFixed(1)} a second)`);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await sleep(300);
    const saved = page.evaluate(() => new Promise((resolve) => {
                                    Module.onFilesKept = () => resolve(true);
                                    setTimeout(() => resolve(false), 10000);
                                }));
    await tap('Escape');
    await waitForState(State.TitleSplash, 'QUIT: the title, not the end');
    check(await saved, 'the settings are written to the browser\'s storage');
    const framesAtTitle = await shown('frames');
    await sleep(500);
    check((await shown('frames')) > framesAtTitle, 'the page runs on after QUIT');
    await shot('6-title-after-quit');

    // A reload reads the settings back from the browser's storage.
    const readPrefs = () => page.evaluate(() => {
        try {
            return FS.readFile(
                '/home/web_user/.local/share/Vantrel/Skirmora/Skirmora.prefs', {encoding: 'utf8'});
        } catch (error) {
            return '';
        }
    });
    await startPage('reload', false);
    check(/^Music = 0\r$/m.test(await readPrefs()), 'after a reload the settings keep the music off');

    // A tab closed without QUIT keeps what the player changed: the settings confirmed with OK are stored
    // at once, and a switch by key when the page goes away.
    const filesKept = () => page.evaluate(() => new Promise((resolve) => {
                                              Module.onFilesKept = () => resolve(true);
                                              setTimeout(() => resolve(false), 10000);
                                          }));
    const closedTabCases = [
        {
            what: 'the sound effects switched off on the settings screen',
            change: async () => {
                await tap('ArrowDown');
                await tap('Enter');
                if (!(await waitForState(State.SettingsScreen, 'SETTINGS'))) return;
                const stored = filesKept();
                for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter'])
                    await tap(key);
                await waitForState(State.MainMenu, 'OK: the main menu');
                check(await stored, 'OK stores the settings in the browser at once');
            },
            line: /^SoundFX = 0\r$/m,
        },
        {what: 'the music switched on with M', change: () => tap('KeyM'), line: /^Music = 1\r$/m},
    ];
    for (const c of closedTabCases) {
        await tap('Escape');
        await waitForState(State.TitleSplash, `${c.what}: the title`);
        await tap('Escape');
        if (!(await waitForState(State.MainMenu, `${c.what}: the main menu`))) return;
        await c.change();
        await page.close();
        await openTab();
        await startPage(`${c.what}, the tab closed without QUIT: a new tab`, false);
        const prefs = await readPrefs();
        check(c.line.test(prefs), `${c.what}, the tab closed without QUIT: kept in a new tab\n${prefs}`);
    }
}

main().then(
    () => {
        console.log(
            failures.length === 0 ? 'web-test: every check passed' : `web-test: ${failures.length} failed`);
        process.exit(failures.length === 0 ? 0 : 1);
    },
    (error) => {
        console.log(`web-test: ${error.stack || error}`);
        process.exit(1);
    });
