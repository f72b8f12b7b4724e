# The peer workload for Godot 3.2 (see bench/peers/README.md): bodies walking navigation paths
# across a shop floor among trigger areas that report enters and exits. Run headless:
#   godot3-server --path bench/peers/godot --fixed-fps 50 -s workload.gd --bodies=80 --frames=600
# It prints "frame_us: X" (wall time per frame over the measured frames), "cpu_us: X" (processor
# time per frame of all the process's threads over the same frames) and the event counts.
#
# Written for speed as a Godot developer would: the physics server directly (no nodes per body),
# area monitor callbacks instead of signals, typed variables, state in pooled arrays allocated
# once. Only get_simple_path returns a new array per query, which is the 3.2 API.
extends SceneTree

const PX: float = 64.0            # pixels per metre: Godot's 2D physics is tuned for pixels
const SPEED: float = 3.0 * PX     # walking speed
const ARRIVE: float = 0.15 * PX   # a corner this close is reached
const RADIUS: float = 0.3 * PX    # body radius
const AGENT: float = 0.5 * PX     # clearance kept from obstacles by the navigation polygon
const REPLAN_EVERY: int = 30      # frames between two path queries of one body
const WARMUP: int = 60

var bodies: int = 20
var zones: int = 30
var frames: int = 600

var nav: Navigation2D
var rids: Array = []              # body RIDs
var paths: Array = []             # PoolVector2Array per body
var corner: PoolIntArray = PoolIntArray()
var area_rids: Array = []
var seed_state: int = 12345
var frame: int = 0
var started_us: int = 0
var started_cpu_ns: int = 0
var enters: int = 0
var exits: int = 0
var queries: int = 0
var corners_total: int = 0

func _next_random() -> float:
	# The same generator as our side's, so both walk to the same goals.
	seed_state = (seed_state * 1103515245 + 12345) % 2147483648
	return float(seed_state) / 2147483648.0

func _goal() -> Vector2:
	return Vector2(-18.0 + 36.0 * _next_random(), -18.0 + 36.0 * _next_random()) * PX

# Processor time of every thread of this process so far, in nanoseconds (the kernel's scheduler
# statistics: the first field of each thread's schedstat). Read twice, outside the measured frames.
func _cpu_ns() -> int:
	var total: int = 0
	var tasks := Directory.new()
	if tasks.open("/proc/self/task") != OK:
		return -1
	tasks.list_dir_begin(true, true)
	var tid: String = tasks.get_next()
	while tid != "":
		var f := File.new()
		if f.open("/proc/self/task/" + tid + "/schedstat", File.READ) == OK:
			total += int(f.get_line().split(" ")[0])
			f.close()
		tid = tasks.get_next()
	tasks.list_dir_end()
	return total

func _parse_args() -> void:
	for a in OS.get_cmdline_args():
		var s: String = a
		if s.begins_with("--bodies="):
			bodies = int(s.substr(9, -1))
		elif s.begins_with("--zones="):
			zones = int(s.substr(8, -1))
		elif s.begins_with("--frames="):
			frames = int(s.substr(9, -1))

func _rect(c: Vector2, half: Vector2) -> PoolVector2Array:
	var p := PoolVector2Array()
	p.append(Vector2(c.x - half.x, c.y - half.y))
	p.append(Vector2(c.x + half.x, c.y - half.y))
	p.append(Vector2(c.x + half.x, c.y + half.y))
	p.append(Vector2(c.x - half.x, c.y + half.y))
	return p

func _build_navigation() -> void:
	var poly := NavigationPolygon.new()
	# The floor, 40 x 40 m, less the clearance at its edge.
	poly.add_outline(_rect(Vector2.ZERO, Vector2(20.0 * PX - AGENT, 20.0 * PX - AGENT)))
	# Twelve shelves of 4 x 1 m and four pillars of 1.2 x 1.2 m, widened by the clearance.
	for row in range(4):
		for column in range(3):
			var c := Vector2(-10.0 + 10.0 * column, -12.0 + 7.0 * row) * PX
			poly.add_outline(_rect(c, Vector2(2.0 * PX + AGENT, 0.5 * PX + AGENT)))
	for x in [-15.0, 15.0]:
		for z in [-15.0, 15.0]:
			poly.add_outline(_rect(Vector2(x, z) * PX, Vector2(0.6 * PX + AGENT, 0.6 * PX + AGENT)))
	poly.make_polygons_from_outlines()
	nav = Navigation2D.new()
	get_root().add_child(nav)
	nav.navpoly_add(poly, Transform2D.IDENTITY)

func _build_zones(space: RID) -> void:
	var shape: RID = Physics2DServer.rectangle_shape_create()
	Physics2DServer.shape_set_data(shape, Vector2(1.0, 1.0) * PX)  # 2 x 2 m
	for i in range(zones):
		var area: RID = Physics2DServer.area_create()
		Physics2DServer.area_set_space(area, space)
		Physics2DServer.area_add_shape(area, shape)
		var pos := Vector2(-15.0 + 6.0 * (i % 6), -16.0 + 6.5 * (i / 6)) * PX
		Physics2DServer.area_set_transform(area, Transform2D(0.0, pos))
		Physics2DServer.area_set_monitor_callback(area, self, "_on_area_event")
		area_rids.append(area)

func _build_bodies(space: RID) -> void:
	var shape: RID = Physics2DServer.circle_shape_create()
	Physics2DServer.shape_set_data(shape, RADIUS)
	corner.resize(bodies)
	for i in range(bodies):
		var body: RID = Physics2DServer.body_create()
		Physics2DServer.body_set_mode(body, Physics2DServer.BODY_MODE_CHARACTER)
		Physics2DServer.body_add_shape(body, shape)
		Physics2DServer.body_set_space(body, space)
		Physics2DServer.body_set_param(body, Physics2DServer.BODY_PARAM_GRAVITY_SCALE, 0.0)
		Physics2DServer.body_set_param(body, Physics2DServer.BODY_PARAM_LINEAR_DAMP, 0.0)
		var start: Vector2 = nav.get_closest_point(_goal())
		Physics2DServer.body_set_state(body, Physics2DServer.BODY_STATE_TRANSFORM, Transform2D(0.0, start))
		rids.append(body)
		paths.append(PoolVector2Array())
		corner[i] = 0

func _initialize() -> void:
	_parse_args()
	Engine.iterations_per_second = 50
	var space: RID = get_root().get_world_2d().space
	_build_navigation()
	_build_zones(space)
	_build_bodies(space)

func _on_area_event(status: int, _body: RID, _instance: int, _body_shape: int, _area_shape: int) -> void:
	if status == Physics2DServer.AREA_BODY_ADDED:
		enters += 1
	else:
		exits += 1

func _iteration(_delta: float) -> bool:
	# One physics step: replan the bodies whose turn it is, steer every body to its next corner.
	for i in range(bodies):
		var body: RID = rids[i]
		var t: Transform2D = Physics2DServer.body_get_state(body, Physics2DServer.BODY_STATE_TRANSFORM)
		var p: Vector2 = t.origin
		if (frame + i) % REPLAN_EVERY == 0:
			var path: PoolVector2Array = nav.get_simple_path(p, _goal(), true)
			paths[i] = path
			corner[i] = 1
			queries += 1
			corners_total += path.size()
		var route: PoolVector2Array = paths[i]
		var k: int = corner[i]
		var v := Vector2.ZERO
		while k < route.size():
			var to: Vector2 = route[k] - p
			if to.length() > ARRIVE:
				v = to.normalized() * SPEED
				break
			k += 1
		corner[i] = k
		Physics2DServer.body_set_state(body, Physics2DServer.BODY_STATE_LINEAR_VELOCITY, v)
	return false

func _idle(_delta: float) -> bool:
	frame += 1
	if frame == WARMUP:
		started_cpu_ns = _cpu_ns()
		started_us = OS.get_ticks_usec()
		enters = 0
		exits = 0
		queries = 0
		corners_total = 0
	elif frame == WARMUP + frames:
		var elapsed: int = OS.get_ticks_usec() - started_us
		var cpu: int = _cpu_ns() - started_cpu_ns
		print("frame_us: %f" % (float(elapsed) / float(frames)))
		if started_cpu_ns >= 0:
			print("cpu_us: %f" % (float(cpu) / 1000.0 / float(frames)))
		print("enters: %d exits: %d queries: %d corners: %d" % [enters, exits, queries, corners_total])
		quit()
	return false
